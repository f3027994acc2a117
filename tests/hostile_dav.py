#!/usr/bin/env python3
"""A hostile CardDAV server for the sync tests, on 127.0.0.1 only.

    hostile_dav.py PORT FOLDER

The address book is /dav/book/; its cards are the files FOLDER/cards/*.vcf (the test puts them
there, PUT and DELETE change them). FOLDER/mode says how the server misbehaves, read at each
request: redirect, outside, extra, endless (listing), trickle (listing), omit (leaves out the cards
named in FOLDER/omit), slow (answers a request with credentials after FOLDER/delay seconds) or
nothing. FOLDER/other holds the port of a second server, the "elsewhere" that a hostile answer
points to. Every request is logged to FOLDER/requests.log, one JSON object a line.
"""
import hashlib
import json
import os
import re
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

PORT, FOLDER = int(sys.argv[1]), sys.argv[2]
COLLECTION = "/dav/book/"
CARDS = os.path.join(FOLDER, "cards")
os.makedirs(CARDS, exist_ok=True)


def read(name, default=""):
    try:
        with open(os.path.join(FOLDER, name)) as f:
            return f.read().strip()
    except OSError:
        return default


def cards():
    found = {}
    for name in sorted(os.listdir(CARDS)):
        with open(os.path.join(CARDS, name), "rb") as f:
            found[name] = f.read()
    return found


def etag(data):
    return '"%s"' % hashlib.sha1(data).hexdigest()


def response(href, status, props=""):
    if status != 200:
        return "<d:response><d:href>%s</d:href><d:status>HTTP/1.1 %d Not Found</d:status></d:response>" % (
            escape(href), status)
    return ("<d:response><d:href>%s</d:href><d:propstat><d:prop>%s</d:prop>"
            "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>") % (escape(href), props)


def multistatus(parts):
    return ('<?xml version="1.0" encoding="utf-8"?><d:multistatus xmlns:d="DAV:" '
            'xmlns:c="urn:ietf:params:xml:ns:carddav">' + "".join(parts) + "</d:multistatus>").encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body=b"", headers=None, kind="application/xml; charset=utf-8"):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path, "host": self.headers.get("Host"),
                                  "auth": self.headers.get("Authorization") is not None}) + "\n")
        mode = read("mode")
        other = "http://127.0.0.1:%s" % read("other", "9")
        if mode == "redirect":
            return self.answer(307, headers={"Location": other + self.path})
        name = self.path[len(COLLECTION):] if self.path.startswith(COLLECTION) else None
        if self.headers.get("Authorization") is None:
            return self.answer(401, headers={"WWW-Authenticate": 'Basic realm="book"'})
        if mode == "slow":
            time.sleep(float(read("delay", "1")))
        if self.command == "REPORT" and b"sync-collection" in body:
            if mode == "endless":
                return self.endless()
            if mode == "trickle":
                return self.trickle()
            omitted = read("omit").split()
            parts = [response(COLLECTION + n, 200, "<d:getetag>%s</d:getetag>" % escape(etag(data)))
                     for n, data in cards().items() if n not in omitted]
            if mode == "outside":
                parts.append(response("../../other/x.vcf", 200, "<d:getetag>\"o1\"</d:getetag>"))
                parts.append(response(other + "/dav/book/y.vcf", 200, "<d:getetag>\"o2\"</d:getetag>"))
                parts.append(response(COLLECTION + "sub/z.vcf", 200, "<d:getetag>\"o3\"</d:getetag>"))
            return self.answer(207, multistatus(parts))
        if self.command == "REPORT" and b"addressbook-multiget" in body:
            asked = [h.decode() for h in re.findall(rb"<[^>]*href>([^<]*)</", body)]
            have = cards()
            parts = []
            for href in asked:
                n = href[len(COLLECTION):]
                if n in have:
                    parts.append(response(href, 200, "<d:getetag>%s</d:getetag><c:address-data>%s</c:address-data>" % (
                        escape(etag(have[n])), escape(have[n].decode("utf-8", "replace")))))
                else:
                    parts.append(response(href, 404))
            if mode == "extra":
                # Every card again, and cards no one asked for.
                parts += parts
                for i in range(50):
                    card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:extra%d\r\nFN:Extra %d\r\nN:Extra%d;;;;\r\nEND:VCARD\r\n" % (
                        i, i, i)
                    parts.append(response(COLLECTION + "extra%d.vcf" % i, 200,
                                          "<d:getetag>\"e%d\"</d:getetag><c:address-data>%s</c:address-data>" % (
                                              i, escape(card))))
            return self.answer(207, multistatus(parts))
        if name is None or "/" in name or not name:
            return self.answer(207 if self.command == "PROPFIND" else 404,
                               multistatus([]) if self.command == "PROPFIND" else b"")
        path = os.path.join(CARDS, name)
        exists = os.path.exists(path)
        current = open(path, "rb").read() if exists else b""
        if self.command == "GET":
            return self.answer(200, current, {"ETag": etag(current)}, "text/vcard") if exists else self.answer(404)
        if self.command == "PUT":
            if (self.headers.get("If-None-Match") == "*" and exists) or (
                    self.headers.get("If-Match") and (not exists or self.headers.get("If-Match") != etag(current))):
                return self.answer(412)
            with open(path, "wb") as f:
                f.write(body)
            return self.answer(204 if exists else 201, headers={"ETag": etag(body)})
        if self.command == "DELETE":
            if exists:
                os.remove(path)
            return self.answer(204 if exists else 404)
        return self.answer(405)

    def endless(self):
        self.send_response(207)
        self.send_header("Content-Type", "application/xml; charset=utf-8")
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"<d:response><d:href>/dav/book/x.vcf</d:href></d:response>" * 1000
        try:
            self.wfile.write(b'<?xml version="1.0"?><d:multistatus xmlns:d="DAV:">')
            while True:
                self.wfile.write(chunk)
        except OSError:
            pass
        self.close_connection = True

    def trickle(self):
        self.send_response(207)
        self.send_header("Content-Type", "application/xml; charset=utf-8")
        self.send_header("Content-Length", "100000")
        self.end_headers()
        try:
            for _ in range(100000):
                self.wfile.write(b" ")
                self.wfile.flush()
                time.sleep(0.5)
        except OSError:
            pass
        self.close_connection = True

    do_GET = do_PUT = do_DELETE = do_REPORT = do_PROPFIND = do_OPTIONS = handle_any


ThreadingHTTPServer.daemon_threads = True
ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
