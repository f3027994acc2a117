#!/usr/bin/env bash
# Installs the program into a temporary root as a package would, checks its desktop files,
# runs the installed program from that read-only location as an ordinary user (its database
# must go to the user's data folder) and a copy from a writable folder (its database stays
# beside it), and builds the Debian package and reads its contents.
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d /tmp/ondrevo-install-XXXXXX)
chmod 755 "$tmp"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT

desktop-file-validate "$source/app/desktop/org.ondrevo.Ondrevo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$source/app/desktop/org.ondrevo.Ondrevo.metainfo.xml" >/dev/null || fail "metainfo"

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/ondrevo usr/share/applications/org.ondrevo.Ondrevo.desktop \
         usr/share/icons/hicolor/scalable/apps/org.ondrevo.Ondrevo.svg usr/share/metainfo/org.ondrevo.Ondrevo.metainfo.xml; do
  [[ -e "$tmp/root/$f" ]] || fail "not installed: $f"
done
exec_line=$(sed -n 's/^Exec=//p' "$tmp/root/usr/share/applications/org.ondrevo.Ondrevo.desktop")
# The program by its name on the PATH, with the files the file manager hands it (vCards to import).
[[ "$exec_line" == "ondrevo %F" ]] || fail "Exec line is '$exec_line'"
grep -qx 'MimeType=text/vcard;text/x-vcard;' "$tmp/root/usr/share/applications/org.ondrevo.Ondrevo.desktop" ||
  fail "the desktop entry does not take vCards"
"$tmp/root/usr/bin/ondrevo" --version | grep -q '^Ondrevo ' || fail "--version"

# Starts the program in the background and waits for a file to appear; the program is then ended.
wait_for() { # file command...
  local file=$1; shift
  "$@" >"$tmp/run.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 200); do
    [[ -e "$file" ]] && { sleep 0.5; kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  cat "$tmp/run.log" >&2
  return 1
}

# Installed under a folder the user cannot write: the database goes to the user's data folder.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  home="$tmp/home"
  mkdir -p "$home" && chown 65534:65534 "$home"
  wait_for "$home/.local/share/Ondrevo/PhoneBook.mdb" \
    setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" QT_QPA_PLATFORM=offscreen \
      "$tmp/root/usr/bin/ondrevo" || fail "no database in the user's data folder"
  [[ ! -e "$tmp/root/usr/bin/PhoneBook.mdb" ]] || fail "a database beside the installed program"
else
  echo "skipped: running the installed program as another user needs root and setpriv"
fi

# A copy in a folder it may write keeps its database beside it (a portable install).
mkdir -p "$tmp/portable" "$tmp/home2"
cp "$build/ondrevo" "$tmp/portable/"
wait_for "$tmp/portable/PhoneBook.mdb" env HOME="$tmp/home2" QT_QPA_PLATFORM=offscreen "$tmp/portable/ondrevo" \
  || fail "no database beside the portable program"
[[ ! -e "$tmp/home2/.local/share/Ondrevo" ]] || fail "the portable program used the data folder"

# The Debian package: what it holds and what it needs.
(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null) || fail "cpack"
deb=$(ls "$tmp"/package/ondrevo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/ondrevo ./usr/share/applications/org.ondrevo.Ondrevo.desktop ./usr/share/metainfo/org.ondrevo.Ondrevo.metainfo.xml; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6printsupport6 libsqlite3-0 qt6-qpa-plugins libphonenumber8; do
  grep -q "$d" <<<"$depends" || fail "package does not depend on $d: $depends"
done
for f in ./usr/share/man/man1/ondrevo.1.gz ./usr/share/doc/ondrevo/copyright ./usr/share/doc/ondrevo/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
# Debian's own checks of a package: no error and no warning.
if command -v lintian >/dev/null; then
  findings=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EW]: ' || true)
  [[ -z "$findings" ]] || fail "lintian: $findings"
else
  echo "skipped: lintian is not installed"
fi
echo "installed, run from a read-only place and from a portable folder, packaged: $(basename "$deb")"
