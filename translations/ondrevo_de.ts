<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BoxMessages</name>
    <message>
        <source>... and %1 more lines</source>
        <translation>... und %L1 weitere Zeilen</translation>
    </message>
</context>
<context>
    <name>CardContacts</name>
    <message>
        <source>%1: it is a group%2, which a phone book cannot hold</source>
        <translation>%1: Sie ist eine Gruppe%2, die ein Telefonbuch nicht aufnehmen kann</translation>
    </message>
</context>
<context>
    <name>CardDav</name>
    <message>
        <source>The server refused the user name or password.</source>
        <translation>Der Server hat den Benutzernamen oder das Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>The server refused access while %1 (403).</source>
        <translation>Der Server hat den Zugriff verweigert beim Schritt: %1 (403).</translation>
    </message>
    <message>
        <source>The server has no such address book (%1 while %2).</source>
        <translation>Der Server hat kein solches Adressbuch (%1 beim Schritt: %2).</translation>
    </message>
    <message>
        <source>The card changed on the server meanwhile (412 while %1).</source>
        <translation>Die Karte wurde inzwischen auf dem Server geändert (412 beim Schritt: %1).</translation>
    </message>
    <message>
        <source>The server failed while %1 (%2).</source>
        <translation>Der Server ist gescheitert beim Schritt: %1 (%2).</translation>
    </message>
    <message>
        <source>The server answered %1 while %2.</source>
        <translation>Der Server antwortete %1 beim Schritt: %2.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a WebDAV multistatus.</source>
        <translation>Die Antwort des Servers ist kein WebDAV-Multistatus.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is malformed XML (line %1: %2).</source>
        <translation>Die Antwort des Servers ist fehlerhaftes XML (Zeile %1: %2).</translation>
    </message>
    <message>
        <source>%1 is not encrypted (plain HTTP); only an https:// address or this machine&apos;s own server is used without your confirmation.</source>
        <translation>%1 ist nicht verschlüsselt (einfaches HTTP); ohne Ihre Bestätigung wird nur eine https://-Adresse oder der eigene Server dieses Rechners verwendet.</translation>
    </message>
    <message>
        <source>The server named an address on another server (%1); only %2 is used.</source>
        <translation>Der Server nannte eine Adresse auf einem anderen Server (%1); nur %2 wird verwendet.</translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation>Der Abgleich wurde abgebrochen.</translation>
    </message>
    <message>
        <source>A request to %1 was refused: only %2 is used.</source>
        <translation>Eine Anfrage an %1 wurde abgelehnt: nur %2 wird verwendet.</translation>
    </message>
    <message>
        <source>The server&apos;s answer from %1 was larger than %2, the most a sync takes in one answer.</source>
        <translation>Die Antwort des Servers von %1 war größer als %2, das Höchste, was ein Abgleich in einer Antwort annimmt.</translation>
    </message>
    <message>
        <source>The server&apos;s answer from %1 took longer than %2 seconds, the most a sync waits for one answer.</source>
        <translation>Die Antwort des Servers von %1 dauerte länger als %2 Sekunden, so lange wartet ein Abgleich höchstens auf eine Antwort.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted: %1</source>
        <translation>Das Zertifikat des Servers wurde nicht angenommen: %1</translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation>keine Antwort innerhalb von %1 Sekunden</translation>
    </message>
    <message>
        <source>The server %1 could not be reached: %2.</source>
        <translation>Der Server %1 ist nicht erreichbar: %2.</translation>
    </message>
    <message>
        <source>The server asks for a user name and password.</source>
        <translation>Der Server verlangt einen Benutzernamen und ein Passwort.</translation>
    </message>
    <message>
        <source>The server sent the sync on to %1, another server than %2: refused.</source>
        <translation>Der Server leitete den Abgleich an %1 weiter, einen anderen Server als %2: abgelehnt.</translation>
    </message>
    <message>
        <source>looking at %1</source>
        <translation>%1 abfragen</translation>
    </message>
    <message>
        <source>No CardDAV address books were found at %1.</source>
        <translation>Unter %1 wurden keine CardDAV-Adressbücher gefunden.</translation>
    </message>
    <message>
        <source>making the address book %1</source>
        <translation>Adressbuch %1 anlegen</translation>
    </message>
    <message>
        <source>asking for changes</source>
        <translation>nach Änderungen fragen</translation>
    </message>
</context>
<context>
    <name>CatalogueDialogs</name>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
        <translation>Sie haben keinen Namen für das Telefonbuch eingegeben.</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>Höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>A Phone Book name may have at most %1 characters.</source>
        <translation>Der Name eines Telefonbuchs darf höchstens %1 Zeichen haben.</translation>
    </message>
    <message>
        <source>New PhoneBook</source>
        <translation>Neues Telefonbuch</translation>
    </message>
    <message>
        <source>Enter new Phone Book name:</source>
        <translation>Name des neuen Telefonbuchs:</translation>
    </message>
    <message>
        <source>New Phone Book name</source>
        <translation>Name des neuen Telefonbuchs</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A new Phone Book (</source>
        <translation>Ein neues Telefonbuch (</translation>
    </message>
    <message>
        <source>) has been added.</source>
        <translation>) wurde angelegt.</translation>
    </message>
    <message>
        <source>Delete Phone Book Table</source>
        <translation>Telefonbuch löschen</translation>
    </message>
    <message>
        <source>You are about to DELETE the </source>
        <translation>Sie sind dabei, das Telefonbuch </translation>
    </message>
    <message>
        <source> Phone Book.  Press OK if you are certain you wish to do this.</source>
        <translation> zu LÖSCHEN.  Klicken Sie auf OK, wenn Sie das wirklich wollen.</translation>
    </message>
    <message>
        <source> Phone Book has been deleted.</source>
        <translation>: Das Telefonbuch wurde gelöscht.</translation>
    </message>
    <message>
        <source>Rename Table</source>
        <translation>Telefonbuch umbenennen</translation>
    </message>
    <message>
        <source>Old Name:</source>
        <translation>Alter Name:</translation>
    </message>
    <message>
        <source>Old Name</source>
        <translation>Alter Name</translation>
    </message>
    <message>
        <source>The phone book&apos;s name now</source>
        <translation>Der jetzige Name des Telefonbuchs</translation>
    </message>
    <message>
        <source>New Name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Phone Book &quot;</source>
        <translation>Das Telefonbuch „</translation>
    </message>
    <message>
        <source>&quot; has been renamed to &quot;</source>
        <translation>“ wurde umbenannt in „</translation>
    </message>
    <message>
        <source>Rename Phone Book Table</source>
        <translation>Telefonbuch umbenennen</translation>
    </message>
</context>
<context>
    <name>Csv</name>
    <message>
        <source>The file holds binary data: it is not a CSV file.</source>
        <translation>Die Datei enthält Binärdaten: Sie ist keine CSV-Datei.</translation>
    </message>
    <message>
        <source>The quote that opens on line %1 is never closed.</source>
        <translation>Das Anführungszeichen, das in Zeile %1 beginnt, wird nie geschlossen.</translation>
    </message>
    <message>
        <source>Row %1 (line %2) has %3 fields; the header row has %4.</source>
        <translation>Datensatz %1 (Zeile %2) hat %3 Felder; die Kopfzeile hat %4.</translation>
    </message>
    <message>
        <source>The file is empty: a CSV file needs a header row.</source>
        <translation>Die Datei ist leer: Eine CSV-Datei braucht eine Kopfzeile.</translation>
    </message>
    <message>
        <source>The header row names no column the program knows (such as LastName, First Name, Company, E-mail Address or Mobile Phone).</source>
        <translation>Die Kopfzeile nennt keine Spalte, die das Programm kennt (etwa LastName, First Name, Company, E-mail Address oder Mobile Phone).</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The Phone Book database file was replaced or moved by another program after this program opened it, so the change was not saved. Close this program and start it again to use the file now in its place.</source>
        <translation>Die Telefonbuch-Datenbankdatei wurde von einem anderen Programm ersetzt oder verschoben, nachdem dieses Programm sie geöffnet hatte; die Änderung wurde daher nicht gespeichert. Schließen Sie dieses Programm und starten Sie es neu, um die Datei zu verwenden, die jetzt an ihrer Stelle liegt.</translation>
    </message>
    <message>
        <source>The disk is full (%1): the change could not be written. Make room on the disk, then try again.</source>
        <translation>Der Datenträger ist voll (%1): Die Änderung konnte nicht geschrieben werden. Schaffen Sie Platz auf dem Datenträger und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The phone book is full (32,767 entries).</source>
        <translation>Das Telefonbuch ist voll (32.767 Einträge).</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: another program replaced the file while it was being opened.</source>
        <translation>%1 kann nicht geöffnet werden: Ein anderes Programm hat die Datei ersetzt, während sie geöffnet wurde.</translation>
    </message>
    <message>
        <source>Cannot create %1: the file exists already.</source>
        <translation>%1 kann nicht angelegt werden: Die Datei gibt es schon.</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
</context>
<context>
    <name>Draft</name>
    <message>
        <source>too long for a phone number</source>
        <translation>zu lang für eine Telefonnummer</translation>
    </message>
    <message>
        <source>an entry takes at most %1 numbers</source>
        <translation>ein Eintrag hat höchstens %1 Nummern</translation>
    </message>
    <message>
        <source>%1: it holds no name, company, address or number</source>
        <translation>%1: Sie enthält weder Name, Firma, Adresse noch Nummer</translation>
    </message>
</context>
<context>
    <name>Encoding</name>
    <message>
        <source>Values that were not UTF-8 and named no character set were read as Windows-1252.</source>
        <translation>Werte, die kein UTF-8 waren und keinen Zeichensatz nannten, wurden als Windows-1252 gelesen.</translation>
    </message>
    <message>
        <source>The file was read as %1, as its byte order mark says.</source>
        <translation>Die Datei wurde als %1 gelesen, wie ihre Byte-Order-Markierung angibt.</translation>
    </message>
    <message>
        <source>The file was read as Windows-1252, as it is not UTF-8.</source>
        <translation>Die Datei wurde als Windows-1252 gelesen, da sie kein UTF-8 ist.</translation>
    </message>
</context>
<context>
    <name>EntryRules</name>
    <message>
        <source>the line break or tab at its end left out</source>
        <translation>Zeilenumbruch oder Tabulator am Ende weggelassen</translation>
    </message>
    <message>
        <source>inner line breaks and tabs made blanks</source>
        <translation>innere Zeilenumbrüche und Tabulatoren zu Leerzeichen gemacht</translation>
    </message>
    <message>
        <source>control characters left out</source>
        <translation>Steuerzeichen weggelassen</translation>
    </message>
    <message>
        <source>%1 character(s) that did not fit left out</source>
        <translation>%1 Zeichen, die nicht passten, weggelassen</translation>
    </message>
    <message>
        <source>Pasted: </source>
        <translation>Eingefügt: </translation>
    </message>
    <message>
        <source>The changes could not be undone; nothing was changed.</source>
        <translation>Die Änderungen konnten nicht rückgängig gemacht werden; es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The changes could not be redone; nothing was changed.</source>
        <translation>Die Änderungen konnten nicht wiederhergestellt werden; es wurde nichts geändert.</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>No phone book is open.

File &gt; New Phone Book makes an empty one.
File &gt; Import brings in the contacts of a vCard or CSV file.
File &gt; Open Phone Book (Ctrl+O) opens one you already have.</source>
        <translation>Kein Telefonbuch ist geöffnet.

Datei &gt; Neues Telefonbuch legt ein leeres an.
Datei &gt; Importieren holt die Kontakte einer vCard- oder CSV-Datei herein.
Datei &gt; Telefonbuch öffnen (Strg+O) öffnet eines, das Sie schon haben.</translation>
    </message>
</context>
<context>
    <name>Interchange</name>
    <message>
        <source>Notes of %1 (%2)</source>
        <translation>Notizen zu %1 (%2)</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>ein FIFO (benannte Pipe)</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 was not imported: it is %2, not a file.</source>
        <translation>%1 wurde nicht importiert: Es ist %2, keine Datei.</translation>
    </message>
    <message>
        <source>%1 was not imported: it is larger than %2 MB, more than an import reads.</source>
        <translation>%1 wurde nicht importiert: Die Datei ist größer als %2 MB, mehr als ein Import liest.</translation>
    </message>
    <message>
        <source>Imported into %1: %2 entries, %3 phone numbers.</source>
        <translation>Importiert in %1: %L2 Einträge, %L3 Telefonnummern.</translation>
    </message>
    <message>
        <source>
Phone numbers not imported: %1. Fields shortened: %2. Cards skipped: %3</source>
        <translation>
Nicht importierte Telefonnummern: %L1. Gekürzte Felder: %L2. Übersprungene Karten: %L3</translation>
    </message>
    <message>
        <source> (%1 of them %2).</source>
        <translation> (davon %L1 %2).</translation>
    </message>
    <message>
        <source>a group</source>
        <translation>eine Gruppe</translation>
    </message>
    <message>
        <source>groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Phone numbers not imported</source>
        <translation>Nicht importierte Telefonnummern</translation>
    </message>
    <message>
        <source>Fields shortened to fit</source>
        <translation>Zum Einpassen gekürzte Felder</translation>
    </message>
    <message>
        <source>Cards skipped</source>
        <translation>Übersprungene Karten</translation>
    </message>
    <message>
        <source>%1 was not imported. %2</source>
        <translation>%1 wurde nicht importiert. %2</translation>
    </message>
    <message>
        <source>The phone book is full (32,767 entries).</source>
        <translation>Das Telefonbuch ist voll (32.767 Einträge).</translation>
    </message>
    <message>
        <source>Exported %1 entries and %2 phone numbers of %3 to %4.</source>
        <translation>%L1 Einträge und %L2 Telefonnummern von %3 nach %4 exportiert.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 was not written: it is %2, not a file.</source>
        <translation>%1 wurde nicht geschrieben: Es ist %2, keine Datei.</translation>
    </message>
    <message>
        <source>%1 was not written: the file is read-only.</source>
        <translation>%1 wurde nicht geschrieben: Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The disk is full: %1 was not written (an older file there is as it was).</source>
        <translation>Der Datenträger ist voll: %1 wurde nicht geschrieben (eine ältere Datei dort ist unverändert).</translation>
    </message>
</context>
<context>
    <name>Keyring</name>
    <message>
        <source>No Secret Service is running</source>
        <translation>Es läuft kein Secret Service</translation>
    </message>
    <message>
        <source>: the password will be asked at each sync</source>
        <translation>: Das Passwort wird bei jedem Abgleich erfragt</translation>
    </message>
    <message>
        <source>No keyring could be used (%1): the password will be asked at each sync</source>
        <translation>Kein Schlüsselbund war nutzbar (%1): Das Passwort wird bei jedem Abgleich erfragt</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>The new copy of the database is damaged: %1</source>
        <translation>Die neue Kopie der Datenbank ist beschädigt: %1</translation>
    </message>
    <message>
        <source>Cannot give the new copy of the database the permissions of the old one: %1</source>
        <translation>Die neue Kopie der Datenbank kann nicht die Zugriffsrechte der alten bekommen: %1</translation>
    </message>
    <message>
        <source>Cannot give the new copy of the database the owner of the old one: %1</source>
        <translation>Die neue Kopie der Datenbank kann nicht den Eigentümer der alten bekommen: %1</translation>
    </message>
    <message>
        <source>The Phone Book database %1 is no longer the file this program opened: another program has replaced, moved or deleted it. Nothing was changed. Close this program and start it again to use the file now in its place.</source>
        <translation>Die Telefonbuch-Datenbank %1 ist nicht mehr die Datei, die dieses Programm geöffnet hat: Ein anderes Programm hat sie ersetzt, verschoben oder gelöscht. Es wurde nichts geändert. Schließen Sie dieses Programm und starten Sie es neu, um die Datei zu verwenden, die jetzt an ihrer Stelle liegt.</translation>
    </message>
    <message>
        <source>Cannot follow the link %1: %2</source>
        <translation>Der Verknüpfung %1 kann nicht gefolgt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the permissions of %1: %2</source>
        <translation>Die Zugriffsrechte von %1 können nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot keep the old database as %1: %2</source>
        <translation>Die alte Datenbank kann nicht als %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>Cannot replace the database: %1</source>
        <translation>Die Datenbank kann nicht ersetzt werden: %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2 before opening it: %3</source>
        <translation>%1 kann vor dem Öffnen nicht nach %2 kopiert werden: %3</translation>
    </message>
    <message>
        <source>The Phone Book database %1 had a journal beside it, left by a change that was cut off (%2-journal). Playing that journal back into the file damaged it (%3), so the journal may belong to another copy of the file, for example if a backup was put in its place. The file and the journal have been put back as they were, and this program ends now. Copies of both are kept as %4 and %5. If you restored the file from a backup, move the journal away and start the program again.</source>
        <translation>Neben der Telefonbuch-Datenbank %1 lag ein Journal, das eine abgebrochene Änderung hinterlassen hat (%2-journal). Das Einspielen dieses Journals hat die Datei beschädigt (%3); das Journal gehört also vielleicht zu einer anderen Kopie der Datei, etwa wenn eine Sicherung an ihre Stelle gelegt wurde. Datei und Journal wurden wiederhergestellt, wie sie waren, und dieses Programm endet jetzt. Kopien von beiden liegen unter %4 und %5. Wenn Sie die Datei aus einer Sicherung zurückgeholt haben, verschieben Sie das Journal und starten Sie das Programm erneut.</translation>
    </message>
    <message>
        <source>ERROR - Phone Book database cannot be found.</source>
        <translation>FEHLER - Die Telefonbuch-Datenbank ist nicht zu finden.</translation>
    </message>
    <message>
        <source> The %1 phone numbers of %2 lost entries are kept under entries named &quot;%3&quot;.</source>
        <translation> Die %L1 Telefonnummern von %L2 verlorenen Einträgen stehen unter Einträgen mit dem Namen „%3“.</translation>
    </message>
    <message>
        <source>
The file was damaged; every row still whole in it was copied.</source>
        <translation>
Die Datei war beschädigt; jeder noch intakte Datensatz wurde kopiert.</translation>
    </message>
    <message>
        <source>Phone books</source>
        <translation>Telefonbücher</translation>
    </message>
    <message>
        <source>
Part of the file&apos;s list of tables could not be read: a phone book named only there is lost with all its entries and is not counted here.</source>
        <translation>
Ein Teil der Tabellenliste der Datei war nicht lesbar: Ein nur dort genanntes Telefonbuch ist mit allen Einträgen verloren und hier nicht mitgezählt.</translation>
    </message>
    <message>
        <source>
Phone types lost: %1.</source>
        <translation>
Verlorene Telefonarten: %L1.</translation>
    </message>
    <message>
        <source>
Records of the sync with a server lost: %1.</source>
        <translation>
Verlorene Daten des Abgleichs mit einem Server: %L1.</translation>
    </message>
    <message>
        <source>Left out, as this program did not make them</source>
        <translation>Weggelassen, da nicht von diesem Programm angelegt</translation>
    </message>
    <message>
        <source>
The file as it was is kept as %1; Pack and Repair ask before they replace it.</source>
        <translation>
Die Datei, wie sie war, liegt als %1 bereit; Komprimieren und Reparieren fragen, bevor sie sie ersetzen.</translation>
    </message>
</context>
<context>
    <name>NotKept</name>
    <message>
        <source>birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>birthdays</source>
        <translation>Geburtstage</translation>
    </message>
    <message>
        <source>anniversary or other date</source>
        <translation>Jahrestag oder anderes Datum</translation>
    </message>
    <message>
        <source>anniversaries and other dates</source>
        <translation>Jahrestage und andere Daten</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>logos</source>
        <translation>Logos</translation>
    </message>
    <message>
        <source>nickname</source>
        <translation>Spitzname</translation>
    </message>
    <message>
        <source>nicknames</source>
        <translation>Spitznamen</translation>
    </message>
    <message>
        <source>middle name</source>
        <translation>zweiter Vorname</translation>
    </message>
    <message>
        <source>middle names</source>
        <translation>zweite Vornamen</translation>
    </message>
    <message>
        <source>name prefix</source>
        <translation>Namenspräfix</translation>
    </message>
    <message>
        <source>name prefixes</source>
        <translation>Namenspräfixe</translation>
    </message>
    <message>
        <source>name suffix</source>
        <translation>Namenssuffix</translation>
    </message>
    <message>
        <source>name suffixes</source>
        <translation>Namenssuffixe</translation>
    </message>
    <message>
        <source>phonetic name</source>
        <translation>phonetischer Name</translation>
    </message>
    <message>
        <source>phonetic names</source>
        <translation>phonetische Namen</translation>
    </message>
    <message>
        <source>job title</source>
        <translation>Berufsbezeichnung</translation>
    </message>
    <message>
        <source>job titles</source>
        <translation>Berufsbezeichnungen</translation>
    </message>
    <message>
        <source>role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>roles</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>department</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>departments</source>
        <translation>Abteilungen</translation>
    </message>
    <message>
        <source>web address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>web addresses</source>
        <translation>Webadressen</translation>
    </message>
    <message>
        <source>category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>countries</source>
        <translation>Länder</translation>
    </message>
    <message>
        <source>second address</source>
        <translation>zweite Adresse</translation>
    </message>
    <message>
        <source>second addresses</source>
        <translation>zweite Adressen</translation>
    </message>
    <message>
        <source>second e-mail address</source>
        <translation>zweite E-Mail-Adresse</translation>
    </message>
    <message>
        <source>second e-mail addresses</source>
        <translation>zweite E-Mail-Adressen</translation>
    </message>
    <message>
        <source>instant-messaging address</source>
        <translation>Instant-Messaging-Adresse</translation>
    </message>
    <message>
        <source>instant-messaging addresses</source>
        <translation>Instant-Messaging-Adressen</translation>
    </message>
    <message>
        <source>related person</source>
        <translation>verwandte Person</translation>
    </message>
    <message>
        <source>related persons</source>
        <translation>verwandte Personen</translation>
    </message>
    <message>
        <source>gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>genders</source>
        <translation>Geschlechter</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>time zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>time zones</source>
        <translation>Zeitzonen</translation>
    </message>
    <message>
        <source>geographic position</source>
        <translation>geografische Position</translation>
    </message>
    <message>
        <source>geographic positions</source>
        <translation>geografische Positionen</translation>
    </message>
    <message>
        <source>key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>keys</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>custom field</source>
        <translation>benutzerdefiniertes Feld</translation>
    </message>
    <message>
        <source>custom fields</source>
        <translation>benutzerdefinierte Felder</translation>
    </message>
    <message>
        <source>part of a phone number</source>
        <translation>Teil einer Telefonnummer</translation>
    </message>
    <message>
        <source>parts of phone numbers</source>
        <translation>Teile von Telefonnummern</translation>
    </message>
    <message>
        <source>other value</source>
        <translation>anderer Wert</translation>
    </message>
    <message>
        <source>other values</source>
        <translation>andere Werte</translation>
    </message>
    <message>
        <source> not kept.</source>
        <translation> nicht übernommen.</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>no country has this calling code</source>
        <translation>kein Land hat diese Vorwahl</translation>
    </message>
    <message>
        <source>too short for %1</source>
        <translation>zu kurz für %1</translation>
    </message>
    <message>
        <source>too long for %1</source>
        <translation>zu lang für %1</translation>
    </message>
    <message>
        <source>not a length in use for %1</source>
        <translation>keine für %1 gebräuchliche Länge</translation>
    </message>
    <message>
        <source>not a number in use for %1</source>
        <translation>keine für %1 vergebene Nummer</translation>
    </message>
    <message>
        <source>no digits</source>
        <translation>keine Ziffern</translation>
    </message>
    <message>
        <source>not 10 digits after +1</source>
        <translation>nicht 10 Ziffern nach +1</translation>
    </message>
    <message>
        <source>too long for +%1</source>
        <translation>zu lang für +%1</translation>
    </message>
    <message>
        <source>more than the %1 digits after + that the phone book keeps</source>
        <translation>mehr als die %1 Ziffern nach +, die das Telefonbuch speichert</translation>
    </message>
    <message>
        <source>not a phone number</source>
        <translation>keine Telefonnummer</translation>
    </message>
    <message>
        <source>more than 10 digits without a + and a country code</source>
        <translation>mehr als 10 Ziffern ohne + und Landesvorwahl</translation>
    </message>
    <message>
        <source>neither 7 nor 10 digits</source>
        <translation>weder 7 noch 10 Ziffern</translation>
    </message>
    <message>
        <source>the extension is not 1 to %1 digits</source>
        <translation>die Durchwahl hat nicht 1 bis %1 Ziffern</translation>
    </message>
</context>
<context>
    <name>OwnerLock</name>
    <message>
        <source>The Phone Book database %1 is in use by another running program%2. Only one program at a time can use it: close the other one first. This program ends now and leaves the file as it is.</source>
        <translation>Die Telefonbuch-Datenbank %1 wird von einem anderen laufenden Programm benutzt%2. Nur ein Programm zur Zeit kann sie benutzen: Schließen Sie zuerst das andere. Dieses Programm endet jetzt und lässt die Datei, wie sie ist.</translation>
    </message>
    <message>
        <source>Cannot lock the new copy of the database %1: %2</source>
        <translation>Die neue Kopie der Datenbank %1 kann nicht gesperrt werden: %2</translation>
    </message>
</context>
<context>
    <name>PageSalvage</name>
    <message>
        <source>The file is not a database: its header is damaged.</source>
        <translation>Die Datei ist keine Datenbank: Ihr Kopf ist beschädigt.</translation>
    </message>
    <message>
        <source>The database&apos;s header is damaged: it gives no valid page size.</source>
        <translation>Der Kopf der Datenbank ist beschädigt: Er nennt keine gültige Seitengröße.</translation>
    </message>
    <message>
        <source>The database file is shorter than one page.</source>
        <translation>Die Datenbankdatei ist kürzer als eine Seite.</translation>
    </message>
    <message>
        <source>The first page of the database, which lists its tables, is damaged.</source>
        <translation>Die erste Seite der Datenbank, die ihre Tabellen aufführt, ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>PhoneBookTables</name>
    <message>
        <source>A Phone Book name may have at most %1 characters.</source>
        <translation>Der Name eines Telefonbuchs darf höchstens %1 Zeichen haben.</translation>
    </message>
    <message>
        <source>A Phone Book name may not hold control characters.</source>
        <translation>Der Name eines Telefonbuchs darf keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>There is already a table named %1.</source>
        <translation>Es gibt schon eine Tabelle namens %1.</translation>
    </message>
</context>
<context>
    <name>PhoneNumberEdit</name>
    <message>
        <source>Invalid input value.  Use escape key to abandon changes</source>
        <translation>Ungültige Eingabe.  Mit der Esc-Taste verwerfen Sie die Änderungen</translation>
    </message>
    <message>
        <source>Invalid international number: %1.  Use escape key to abandon changes</source>
        <translation>Ungültige internationale Nummer: %1.  Mit der Esc-Taste verwerfen Sie die Änderungen</translation>
    </message>
    <message>
        <source>Pasted without %1, which the phone book does not keep.</source>
        <translation>Ohne %1 eingefügt, das das Telefonbuch nicht speichert.</translation>
    </message>
</context>
<context>
    <name>PhoneReport</name>
    <message>
        <source>%1&apos;s Phone Book</source>
        <translation>Telefonbuch %1</translation>
    </message>
</context>
<context>
    <name>Place</name>
    <message>
        <source>card</source>
        <translation>die Karte</translation>
    </message>
    <message>
        <source>row</source>
        <translation>der Datensatz</translation>
    </message>
    <message>
        <source>the %1 on line %2</source>
        <translation>%1 in Zeile %2</translation>
    </message>
</context>
<context>
    <name>ReportLayout</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>ST</source>
        <translation>BL</translation>
    </message>
    <message>
        <source>Zip Code</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Ondrevo: an address and telephone book.</source>
        <translation>Ondrevo: ein Adress- und Telefonbuch.</translation>
    </message>
    <message>
        <source>Open or create the database FILE instead of the usual one.</source>
        <translation>Die Datenbank DATEI statt der üblichen öffnen oder anlegen.</translation>
    </message>
    <message>
        <source>vCard or CSV files to import into the active phone book or a new one, as File &gt; Import does (into the program already running on the database, when there is one).</source>
        <translation>vCard- oder CSV-Dateien, die in das aktive oder ein neues Telefonbuch importiert werden, wie es Datei &gt; Importieren tut (in das Programm, das schon auf der Datenbank läuft, wenn es eines gibt).</translation>
    </message>
    <message>
        <source>Import the contacts of FILE (vCard or CSV) into the phone book named by --into, without a window.</source>
        <translation>Die Kontakte aus DATEI (vCard oder CSV) ohne Fenster in das mit --into genannte Telefonbuch importieren.</translation>
    </message>
    <message>
        <source>The phone book that --import fills; it is created when missing.</source>
        <translation>Das Telefonbuch, das --import füllt; es wird angelegt, wenn es fehlt.</translation>
    </message>
    <message>
        <source>Export the phone book BOOK to the file named by --to, without a window.</source>
        <translation>Das Telefonbuch BUCH ohne Fenster in die mit --to genannte Datei exportieren.</translation>
    </message>
    <message>
        <source>The file that --export writes.</source>
        <translation>Die Datei, die --export schreibt.</translation>
    </message>
    <message>
        <source>What --export writes: vcard4 (the default), vcard3 or csv (the default for a name ending in .csv).</source>
        <translation>Was --export schreibt: vcard4 (Standard), vcard3 oder csv (Standard bei einem Namen auf .csv).</translation>
    </message>
    <message>
        <source>Sync the phone book BOOK with its CardDAV address book, without a window (the first time with --server and --user). The password comes from the keyring, the ONDREVO_PASSWORD environment variable or a prompt.</source>
        <translation>Das Telefonbuch BUCH ohne Fenster mit seinem CardDAV-Adressbuch abgleichen (beim ersten Mal mit --server und --user). Das Passwort kommt aus dem Schlüsselbund, aus der Umgebungsvariablen ONDREVO_PASSWORD oder aus einer Abfrage.</translation>
    </message>
    <message>
        <source>The CardDAV server (or address book) that --sync links BOOK to.</source>
        <translation>Der CardDAV-Server (oder das Adressbuch), mit dem --sync BUCH verknüpft.</translation>
    </message>
    <message>
        <source>The user name on the --server.</source>
        <translation>Der Benutzername auf dem --server.</translation>
    </message>
    <message>
        <source>Let --sync use a plain http:// server on another machine (password and contacts travel unencrypted).</source>
        <translation>--sync einen einfachen http://-Server auf einem anderen Rechner verwenden lassen (Passwort und Kontakte gehen unverschlüsselt über das Netz).</translation>
    </message>
    <message>
        <source>Let --sync delete entries here when the server&apos;s address book lost more than a quarter of them.</source>
        <translation>--sync hier Einträge löschen lassen, wenn das Adressbuch des Servers mehr als ein Viertel davon verloren hat.</translation>
    </message>
    <message>
        <source>Link BOOK anew to the address book given by --server and --user (another one, or the same one again), then sync.</source>
        <translation>BUCH neu mit dem durch --server und --user gegebenen Adressbuch verknüpfen (einem anderen oder noch einmal demselben), dann abgleichen.</translation>
    </message>
    <message>
        <source>Remove BOOK&apos;s link to its address book (and the password kept for it); the entries stay on both sides.</source>
        <translation>Die Verknüpfung von BUCH mit seinem Adressbuch entfernen (samt dem dafür gespeicherten Passwort); die Einträge bleiben auf beiden Seiten.</translation>
    </message>
    <message>
        <source>Keep a new password for BOOK&apos;s link in the keyring (from ONDREVO_PASSWORD or a prompt).</source>
        <translation>Ein neues Passwort für die Verknüpfung von BUCH im Schlüsselbund speichern (aus ONDREVO_PASSWORD oder einer Abfrage).</translation>
    </message>
    <message>
        <source>--import, --export and --sync cannot be given together.</source>
        <translation>--import, --export und --sync können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source>--server, --user, --allow-http, --allow-mass-delete, --relink, --unlink and --change-password belong to --sync.</source>
        <translation>--server, --user, --allow-http, --allow-mass-delete, --relink, --unlink und --change-password gehören zu --sync.</translation>
    </message>
    <message>
        <source>--relink, --unlink and --change-password cannot be given together.</source>
        <translation>--relink, --unlink und --change-password können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source>--relink needs --server URL (and --user NAME).</source>
        <translation>--relink braucht --server URL (und --user NAME).</translation>
    </message>
    <message>
        <source>--import FILE needs --into BOOK, and --into belongs to --import.</source>
        <translation>--import DATEI braucht --into BUCH, und --into gehört zu --import.</translation>
    </message>
    <message>
        <source>--export BOOK needs --to FILE, and --to belongs to --export.</source>
        <translation>--export BUCH braucht --to DATEI, und --to gehört zu --export.</translation>
    </message>
    <message>
        <source>--format belongs to --export.</source>
        <translation>--format gehört zu --export.</translation>
    </message>
    <message>
        <source>--format is vcard4, vcard3 or csv.</source>
        <translation>--format ist vcard4, vcard3 oder csv.</translation>
    </message>
    <message>
        <source>Password for %1 on %2: </source>
        <translation>Passwort für %1 auf %2: </translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book yet: give --server URL (and --user NAME) the first time.</source>
        <translation>Das Telefonbuch %1 ist noch mit keinem Adressbuch verknüpft: Geben Sie beim ersten Mal --server URL (und --user NAME) an.</translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book.</source>
        <translation>Das Telefonbuch %1 ist mit keinem Adressbuch verknüpft.</translation>
    </message>
    <message>
        <source>%1 is not encrypted (plain HTTP); give --allow-http to use it anyway.</source>
        <translation>%1 ist nicht verschlüsselt (einfaches HTTP); geben Sie --allow-http an, um es trotzdem zu verwenden.</translation>
    </message>
    <message>
        <source>No keyring could keep the password (%1).</source>
        <translation>Kein Schlüsselbund konnte das Passwort speichern (%1).</translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2, a link that was not made on this machine (it came with the database file). Give --server and --user to confirm it.</source>
        <translation>Das Telefonbuch %1 ist mit %2 verknüpft, einer Verknüpfung, die nicht auf diesem Rechner angelegt wurde (sie kam mit der Datenbankdatei). Geben Sie --server und --user an, um sie zu bestätigen.</translation>
    </message>
    <message>
        <source> Give --allow-mass-delete to delete them.</source>
        <translation> Geben Sie --allow-mass-delete an, um sie zu löschen.</translation>
    </message>
    <message>
        <source> Link the book anew with --relink --server URL --user NAME, keep a new password with --change-password, or remove the link with --unlink.</source>
        <translation> Verknüpfen Sie das Buch neu mit --relink --server URL --user NAME, speichern Sie ein neues Passwort mit --change-password oder entfernen Sie die Verknüpfung mit --unlink.</translation>
    </message>
    <message>
        <source>There is no database %1.</source>
        <translation>Es gibt keine Datenbank %1.</translation>
    </message>
    <message>
        <source>Cannot create the database %1.</source>
        <translation>Die Datenbank %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The database %1 cannot be written.</source>
        <translation>Die Datenbank %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>There is no phone book %1.</source>
        <translation>Es gibt kein Telefonbuch %1.</translation>
    </message>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
        <translation>Sie haben keinen Namen für das Telefonbuch eingegeben.</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <source>… (%1 characters)</source>
        <translation>… (%L1 Zeichen)</translation>
    </message>
    <message>
        <source>
  ... and %1 more</source>
        <translation>
  ... und %L1 weitere</translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message>
        <source>the address book %1 on %2 as %3</source>
        <translation>das Adressbuch %1 auf %2 als %3</translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book.</source>
        <translation>Das Telefonbuch %1 ist mit keinem Adressbuch verknüpft.</translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation>Der Abgleich wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1: larger than %2 KB</source>
        <translation>%1: größer als %2 KB</translation>
    </message>
    <message>
        <source>it holds no name, company, address or number</source>
        <translation>sie enthält weder Name, Firma, Adresse noch Nummer</translation>
    </message>
    <message>
        <source>Asking for changes</source>
        <translation>Frage nach Änderungen</translation>
    </message>
    <message>
        <source>The server&apos;s address book no longer holds %1 of the %2 entries of the %3 Phone Book. Nothing was deleted and nothing else synced; the deletes are made only once you confirm them.</source>
        <translation>Das Adressbuch des Servers enthält %L1 der %L2 Einträge des Telefonbuchs %3 nicht mehr. Es wurde nichts gelöscht und sonst nichts abgeglichen; gelöscht wird erst, wenn Sie es bestätigen.</translation>
    </message>
    <message>
        <source>Receiving cards</source>
        <translation>Karten empfangen</translation>
    </message>
    <message>
        <source>Sending changes</source>
        <translation>Änderungen senden</translation>
    </message>
    <message>
        <source>%1 synced: %2 new, %3 changed and %4 deleted entries sent; %5 new, %6 changed and %7 deleted entries received.</source>
        <translation>%1 abgeglichen: %L2 neue, %L3 geänderte und %L4 gelöschte Einträge gesendet; %L5 neue, %L6 geänderte und %L7 gelöschte Einträge empfangen.</translation>
    </message>
    <message>
        <source>
Changed on both sides: the server&apos;s version was taken and yours kept as a new entry marked &quot;%1&quot;.</source>
        <translation>
Auf beiden Seiten geändert: Die Fassung des Servers wurde übernommen und Ihre als neuer Eintrag mit der Markierung „%1“ behalten.</translation>
    </message>
    <message>
        <source>Changed on both sides</source>
        <translation>Auf beiden Seiten geändert</translation>
    </message>
    <message>
        <source>Phone numbers not taken (they stay on the server)</source>
        <translation>Nicht übernommene Telefonnummern (sie bleiben auf dem Server)</translation>
    </message>
    <message>
        <source>Fields shortened to fit (the server keeps them whole)</source>
        <translation>Zum Einpassen gekürzte Felder (der Server behält sie vollständig)</translation>
    </message>
    <message>
        <source>Cards that could not be read (left on the server as they are)</source>
        <translation>Karten, die nicht gelesen werden konnten (bleiben unverändert auf dem Server)</translation>
    </message>
    <message>
        <source>Contact groups (left on the server as they are)</source>
        <translation>Kontaktgruppen (bleiben unverändert auf dem Server)</translation>
    </message>
    <message>
        <source>Deleted on the server but changed here (kept, and sent again)</source>
        <translation>Auf dem Server gelöscht, aber hier geändert (behalten und erneut gesendet)</translation>
    </message>
    <message>
        <source>Addresses outside the address book (passed over)</source>
        <translation>Adressen außerhalb des Adressbuchs (übergangen)</translation>
    </message>
    <message>
        <source>Cards the server sent unasked or twice (passed over)</source>
        <translation>Karten, die der Server ungefragt oder doppelt schickte (übergangen)</translation>
    </message>
    <message>
        <source>The sync failed.</source>
        <translation>Der Abgleich ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>SyncDialog</name>
    <message>
        <source>Sync %1 with CardDAV</source>
        <translation>%1 mit CardDAV abgleichen</translation>
    </message>
    <message>
        <source>&amp;Server:</source>
        <translation>&amp;Server:</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>&amp;Find Address Books</source>
        <translation>Adressbücher &amp;suchen</translation>
    </message>
    <message>
        <source>&amp;Address book:</source>
        <translation>&amp;Adressbuch:</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>&amp;Link and Sync</source>
        <translation>&amp;Verknüpfen und abgleichen</translation>
    </message>
    <message>
        <source>Looking for address books...</source>
        <translation>Adressbücher werden gesucht...</translation>
    </message>
    <message>
        <source>The server has no address book for this user yet.</source>
        <translation>Der Server hat noch kein Adressbuch für diesen Benutzer.</translation>
    </message>
    <message>
        <source>A new address book named %1</source>
        <translation>Ein neues Adressbuch namens %1</translation>
    </message>
    <message>
        <source>CardDAV Link of %1</source>
        <translation>CardDAV-Verknüpfung von %1</translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2.</source>
        <translation>Das Telefonbuch %1 ist mit %2 verknüpft.</translation>
    </message>
    <message>
        <source>&amp;Link to Another Address Book...</source>
        <translation>Mit einem &amp;anderen Adressbuch verknüpfen...</translation>
    </message>
    <message>
        <source>Change &amp;Password...</source>
        <translation>&amp;Passwort ändern...</translation>
    </message>
    <message>
        <source>&amp;Unlink</source>
        <translation>Verknüpfung &amp;lösen</translation>
    </message>
</context>
<context>
    <name>TAboutPB</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Database: %1</source>
        <translation>Datenbank: %1</translation>
    </message>
    <message>
        <source>Database in use</source>
        <translation>Verwendete Datenbank</translation>
    </message>
</context>
<context>
    <name>TAddPhoneDlg</name>
    <message>
        <source>Add Phone Number</source>
        <translation>Telefonnummer hinzufügen</translation>
    </message>
    <message>
        <source>Phone Type</source>
        <translation>Telefonart</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Area code, then seven digits; + first for a number outside North America</source>
        <translation>Vorwahl, dann sieben Ziffern; + zuerst für eine Nummer außerhalb Nordamerikas</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Durchwahl</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>Höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Cannot leave Phone Number blank.</source>
        <translation>Die Telefonnummer darf nicht leer bleiben.</translation>
    </message>
    <message>
        <source>Choose a Phone Type.</source>
        <translation>Wählen Sie eine Telefonart.</translation>
    </message>
    <message>
        <source>This Phone Number already exists for this record.</source>
        <translation>Diese Telefonnummer gibt es für diesen Eintrag schon.</translation>
    </message>
    <message>
        <source>Error - Cannot find old Phone Number record to Modify.</source>
        <translation>Fehler - Der alte Telefonnummer-Eintrag zum Ändern ist nicht zu finden.</translation>
    </message>
    <message>
        <source>Phone &amp;Type:</source>
        <translation>&amp;Telefonart:</translation>
    </message>
    <message>
        <source>Phone &amp;Number:</source>
        <translation>Telefon&amp;nummer:</translation>
    </message>
    <message>
        <source>E&amp;xtension:</source>
        <translation>&amp;Durchwahl:</translation>
    </message>
    <message>
        <source>Not&amp;es:</source>
        <translation>Noti&amp;zen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TBookListDialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TDestTable</name>
    <message>
        <source>Destination Tables</source>
        <translation>Zieltelefonbücher</translation>
    </message>
    <message>
        <source>Destination phone books</source>
        <translation>Zieltelefonbücher</translation>
    </message>
    <message>
        <source>The phone book that takes the entries</source>
        <translation>Das Telefonbuch, das die Einträge aufnimmt</translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>Are you sure you wish to %1 the database now?</source>
        <translation>Möchten Sie die Datenbank jetzt wirklich %1?</translation>
    </message>
    <message>
        <source>ERROR - Phone Book database cannot be found.</source>
        <translation>FEHLER - Die Telefonbuch-Datenbank ist nicht zu finden.</translation>
    </message>
    <message>
        <source>%1 holds a damaged database file, as it was before a repair: rows that the repair could not recover may still be read from it. If you %2 the database now, %1 is replaced and those rows are gone for good. To keep it, answer No and copy %1 to another folder first.

Do you want to %2 the database anyway?</source>
        <translation>%1 enthält eine beschädigte Datenbankdatei, wie sie vor einer Reparatur war: Datensätze, die die Reparatur nicht retten konnte, lassen sich vielleicht noch daraus lesen. Wenn Sie die Datenbank jetzt %2, wird %1 ersetzt und diese Datensätze sind endgültig verloren. Um sie zu behalten, antworten Sie mit Nein und kopieren Sie %1 zuerst in einen anderen Ordner.

Möchten Sie die Datenbank trotzdem %2?</translation>
    </message>
    <message>
        <source>Repairing the database failed</source>
        <translation>Das Reparieren der Datenbank ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Packing the database failed</source>
        <translation>Das Komprimieren der Datenbank ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error while trying to repair Phone Book database.</source>
        <translation>Fehler beim Reparieren der Telefonbuch-Datenbank.</translation>
    </message>
    <message>
        <source>Error while trying to pack Phone Book database.</source>
        <translation>Fehler beim Komprimieren der Telefonbuch-Datenbank.</translation>
    </message>
    <message>
        <source>
The cause: </source>
        <translation>
Die Ursache: </translation>
    </message>
    <message>
        <source>The Phone Book database has been PACKED.</source>
        <translation>Die Telefonbuch-Datenbank wurde KOMPRIMIERT.</translation>
    </message>
    <message>
        <source>The Phone Book database has been REPAIRED.</source>
        <translation>Die Telefonbuch-Datenbank wurde REPARIERT.</translation>
    </message>
    <message>
        <source>Import Contacts</source>
        <translation>Kontakte importieren</translation>
    </message>
    <message>
        <source>vCard (*.vcf *.vcard);;CSV (*.csv);;All files (*)</source>
        <translation>vCard (*.vcf *.vcard);;CSV (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export Contacts</source>
        <translation>Kontakte exportieren</translation>
    </message>
    <message>
        <source>Import the contacts of %1 into the %2 Phone Book?

No puts them into a new Phone Book named %3.</source>
        <translation>Die Kontakte aus %1 in das Telefonbuch %2 importieren?

Bei Nein kommen sie in ein neues Telefonbuch namens %3.</translation>
    </message>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
        <translation>Sie haben keinen Namen für das Telefonbuch eingegeben.</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>%1 wird importiert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The import was cancelled: nothing of it was kept.</source>
        <translation>Der Import wurde abgebrochen: Nichts davon wurde behalten.</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>UnTag</source>
        <translation>Entmarkieren</translation>
    </message>
    <message>
        <source>&amp;UnTag</source>
        <translation>&amp;Markierung aufheben</translation>
    </message>
    <message>
        <source>&amp;Tag</source>
        <translation>&amp;Markieren</translation>
    </message>
    <message>
        <source>Cannot create the Phonebook database!</source>
        <translation>Die Telefonbuch-Datenbank kann nicht angelegt werden!</translation>
    </message>
    <message>
        <source>The Phone Book database cannot be changed: %1 or its folder is read-only. Phone books can be looked at, but no change can be saved.</source>
        <translation>Die Telefonbuch-Datenbank kann nicht geändert werden: %1 oder sein Ordner ist schreibgeschützt. Telefonbücher lassen sich ansehen, aber keine Änderung kann gespeichert werden.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %L1 weitere</translation>
    </message>
    <message>
        <source>The Phone Book database %1 holds things that this program did not make: %2. They may come from another program or from whoever gave you the file. This program never runs them and leaves them as they are.</source>
        <translation>Die Telefonbuch-Datenbank %1 enthält Dinge, die dieses Programm nicht angelegt hat: %2. Sie stammen vielleicht von einem anderen Programm oder von dem, der Ihnen die Datei gegeben hat. Dieses Programm führt sie nie aus und lässt sie, wie sie sind.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open Phone Book</source>
        <translation>Telefonbuch öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close Phone Book</source>
        <translation>Telefonbuch schließen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Phone Book</source>
        <translation>Telefonbuch drucken</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy Records</source>
        <translation>Einträge kopieren</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Move records</source>
        <translation>Einträge verschieben</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Add record</source>
        <translation>Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search for record</source>
        <translation>Eintrag suchen</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>Go to first record</source>
        <translation>Zum ersten Eintrag</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Move to previous record</source>
        <translation>Zum vorherigen Eintrag</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Move to next record</source>
        <translation>Zum nächsten Eintrag</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Go to last record</source>
        <translation>Zum letzten Eintrag</translation>
    </message>
    <message>
        <source>Mark record</source>
        <translation>Eintrag markieren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Phone Book</source>
        <translation>&amp;Neues Telefonbuch</translation>
    </message>
    <message>
        <source>&amp;Open Phone Book</source>
        <translation>Telefonbuch ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Close Phone Book</source>
        <translation>Telefonbuch &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Delete Phone Book</source>
        <translation>Telefonbuch &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Rename Phone Book</source>
        <translation>Telefonbuch &amp;umbenennen</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>S&amp;ync with CardDAV...</source>
        <translation>Mit CardDAV abglei&amp;chen...</translation>
    </message>
    <message>
        <source>CardDAV Lin&amp;k...</source>
        <translation>CardDAV-&amp;Verknüpfung...</translation>
    </message>
    <message>
        <source>&amp;Utilities</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Pack Database</source>
        <translation>Datenbank &amp;komprimieren</translation>
    </message>
    <message>
        <source>Repair Database</source>
        <translation>Datenbank &amp;reparieren</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Prin&amp;t Setup</source>
        <translation>Drucker einrich&amp;ten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Erster</translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation>&amp;Nächster</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>&amp;Vorheriger</translation>
    </message>
    <message>
        <source>La&amp;st</source>
        <translation>Le&amp;tzter</translation>
    </message>
    <message>
        <source>Sea&amp;rch...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Ta&amp;g</source>
        <translation>&amp;Markieren</translation>
    </message>
    <message>
        <source>Untag A&amp;ll</source>
        <translation>Alle Markierungen ent&amp;fernen</translation>
    </message>
    <message>
        <source>C&amp;opy...</source>
        <translation>&amp;Kopieren...</translation>
    </message>
    <message>
        <source>&amp;Move...</source>
        <translation>Verschie&amp;ben...</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>Ko&amp;pieren</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>Symbole &amp;anordnen</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>Alle s&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Hilfe verwenden</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Cancelling the sync...</source>
        <translation>Der Abgleich wird abgebrochen...</translation>
    </message>
    <message>
        <source>%1 is not encrypted: your password and contacts would travel in the clear. Use it anyway?</source>
        <translation>%1 ist nicht verschlüsselt: Ihr Passwort und Ihre Kontakte gingen im Klartext über das Netz. Trotzdem verwenden?</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Not used: not encrypted.</source>
        <translation>Nicht verwendet: nicht verschlüsselt.</translation>
    </message>
    <message>
        <source>Linking %1...</source>
        <translation>%1 wird verknüpft...</translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book: File &gt; Sync with CardDAV links it.</source>
        <translation>Das Telefonbuch %1 ist mit keinem Adressbuch verknüpft: Datei &gt; Mit CardDAV abgleichen verknüpft es.</translation>
    </message>
    <message>
        <source>The %1 Phone Book is now linked to %2; the next sync sends its entries there.</source>
        <translation>Das Telefonbuch %1 ist jetzt mit %2 verknüpft; der nächste Abgleich sendet seine Einträge dorthin.</translation>
    </message>
    <message>
        <source>New password for %1 on %2:</source>
        <translation>Neues Passwort für %1 auf %2:</translation>
    </message>
    <message>
        <source>The password is kept in the keyring.</source>
        <translation>Das Passwort ist im Schlüsselbund gespeichert.</translation>
    </message>
    <message>
        <source>Unlink the %1 Phone Book from %2? Its entries stay here and on the server; they are no longer synced.</source>
        <translation>Die Verknüpfung des Telefonbuchs %1 mit %2 lösen? Seine Einträge bleiben hier und auf dem Server; sie werden nicht mehr abgeglichen.</translation>
    </message>
    <message>
        <source>The keyring holds no password for %1.</source>
        <translation>Der Schlüsselbund enthält kein Passwort für %1.</translation>
    </message>
    <message>
        <source>
Password for %1 on %2:</source>
        <translation>
Passwort für %1 auf %2:</translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation>Der Abgleich wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2. This link came with the database file and was not made on this machine: syncing sends your entries and password there. Use this link?</source>
        <translation>Das Telefonbuch %1 ist mit %2 verknüpft. Diese Verknüpfung kam mit der Datenbankdatei und wurde nicht auf diesem Rechner angelegt: Ein Abgleich sendet Ihre Einträge und Ihr Passwort dorthin. Diese Verknüpfung verwenden?</translation>
    </message>
    <message>
        <source>Syncing %1...</source>
        <translation>%1 wird abgeglichen...</translation>
    </message>
    <message>
        <source>Syncing %1: %2...</source>
        <translation>%1 wird abgeglichen: %2...</translation>
    </message>
    <message>
        <source>

Delete these entries here too?</source>
        <translation>

Diese Einträge auch hier löschen?</translation>
    </message>
    <message>
        <source>The sync was cancelled; what was synced so far is kept, and the next sync goes on from there.</source>
        <translation>Der Abgleich wurde abgebrochen; was bisher abgeglichen wurde, bleibt erhalten, und der nächste Abgleich macht dort weiter.</translation>
    </message>
    <message>
        <source>REPAIR</source>
        <translation>REPARIEREN</translation>
    </message>
    <message>
        <source>PACK</source>
        <translation>KOMPRIMIEREN</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>TOpenTable</name>
    <message>
        <source>Open Phone Book Table</source>
        <translation>Telefonbuch öffnen</translation>
    </message>
    <message>
        <source>Phone books</source>
        <translation>Telefonbücher</translation>
    </message>
    <message>
        <source>Choose a phone book</source>
        <translation>Wählen Sie ein Telefonbuch</translation>
    </message>
    <message>
        <source>Every phone book is open already.</source>
        <translation>Alle Telefonbücher sind bereits geöffnet.</translation>
    </message>
    <message>
        <source>There is no phone book yet. File &gt; New Phone Book makes one; File &gt; Import... reads contacts into a new one.</source>
        <translation>Es gibt noch kein Telefonbuch. Datei &gt; Neues Telefonbuch legt eines an; Datei &gt; Importieren... liest Kontakte in ein neues ein.</translation>
    </message>
</context>
<context>
    <name>TPhoneBook</name>
    <message>
        <source>Add Phone Number</source>
        <translation>Telefonnummer hinzufügen</translation>
    </message>
    <message>
        <source>Modify Phone Number</source>
        <translation>Telefonnummer ändern</translation>
    </message>
    <message>
        <source>Delete Phone Number</source>
        <translation>Telefonnummer löschen</translation>
    </message>
    <message>
        <source>Phone Numbers</source>
        <translation>Telefonnummern</translation>
    </message>
    <message>
        <source>The phone numbers of the entry shown</source>
        <translation>Die Telefonnummern des angezeigten Eintrags</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Address line 1</source>
        <translation>Adresszeile 1</translation>
    </message>
    <message>
        <source>Address line 2</source>
        <translation>Adresszeile 2</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesland</translation>
    </message>
    <message>
        <source>Zip Code</source>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>EMail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Five digits, then four more if known</source>
        <translation>Fünf Ziffern, dann vier weitere, wenn bekannt</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>Höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Sort...</source>
        <translation>&amp;Sortieren...</translation>
    </message>
    <message>
        <source>Last/First Name/Company</source>
        <translation>Nachname/Vorname/Firma</translation>
    </message>
    <message>
        <source>First/Last Name/Company</source>
        <translation>Vorname/Nachname/Firma</translation>
    </message>
    <message>
        <source>Company/Last/First Name</source>
        <translation>Firma/Nachname/Vorname</translation>
    </message>
    <message>
        <source>No entry could be shown.</source>
        <translation>Es konnte kein Eintrag angezeigt werden.</translation>
    </message>
    <message>
        <source>Error while trying to opening Phonebook tables.</source>
        <translation>Fehler beim Öffnen der Telefonbuch-Tabellen.</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete these Phone Numbers?</source>
        <translation>Möchten Sie diese Telefonnummern wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete this Phone Number?</source>
        <translation>Möchten Sie diese Telefonnummer wirklich löschen?</translation>
    </message>
    <message>
        <source>&amp;Last Name:</source>
        <translation>&amp;Nachname:</translation>
    </message>
    <message>
        <source>Fi&amp;rst Name:</source>
        <translation>&amp;Vorname:</translation>
    </message>
    <message>
        <source>&amp;Company:</source>
        <translation>F&amp;irma:</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>Adr&amp;esse:</translation>
    </message>
    <message>
        <source>Ci&amp;ty:</source>
        <translation>&amp;Ort:</translation>
    </message>
    <message>
        <source>&amp;ST:</source>
        <translation>B&amp;L:</translation>
    </message>
    <message>
        <source>&amp;Zip Code:</source>
        <translation>&amp;PLZ:</translation>
    </message>
    <message>
        <source>E&amp;Mail:</source>
        <translation>E-&amp;Mail:</translation>
    </message>
    <message>
        <source>Comme&amp;nt:</source>
        <translation>&amp;Kommentar:</translation>
    </message>
    <message>
        <source>%1&apos;s Phonebook</source>
        <translation>Telefonbuch %1</translation>
    </message>
</context>
<context>
    <name>TPhoneSearch</name>
    <message>
        <source>Ondrevo Search</source>
        <translation>Ondrevo-Suche</translation>
    </message>
    <message>
        <source>Search For</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>The first letters of the sort order&apos;s first field</source>
        <translation>Die ersten Buchstaben des ersten Felds der Sortierung</translation>
    </message>
    <message>
        <source>Search and Sort Phone Book by:</source>
        <translation>Telefonbuch suchen und sortieren nach:</translation>
    </message>
    <message>
        <source>Last/First Name/Company</source>
        <translation>Nachname/Vorname/Firma</translation>
    </message>
    <message>
        <source>First/Last Name/Company</source>
        <translation>Vorname/Nachname/Firma</translation>
    </message>
    <message>
        <source>Company/Last/First Name</source>
        <translation>Firma/Nachname/Vorname</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Search For:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
</context>
<context>
    <name>TTaggedRecChanges</name>
    <message>
        <source>DELETE Records</source>
        <translation>Einträge LÖSCHEN</translation>
    </message>
    <message>
        <source>Do you wish to DELETE:</source>
        <translation>Möchten Sie LÖSCHEN:</translation>
    </message>
    <message>
        <source>Current Record</source>
        <translation>Aktuellen Eintrag</translation>
    </message>
    <message>
        <source>All Tagged Records</source>
        <translation>Alle markierten Einträge</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 Records</source>
        <translation>Einträge %1</translation>
    </message>
    <message>
        <source>Do you wish to %1:</source>
        <translation>Möchten Sie %1:</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>LÖSCHEN</translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>MOVE</source>
        <translation>VERSCHIEBEN</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>KOPIEREN</translation>
    </message>
    <message>
        <source>There are no other tables to allow a %1!</source>
        <translation>Es gibt keine anderen Tabellen, die ein %1 erlauben!</translation>
    </message>
    <message>
        <source>Error while trying to move records.</source>
        <translation>Fehler beim Verschieben der Einträge.</translation>
    </message>
    <message>
        <source>Error while trying to copy records.</source>
        <translation>Fehler beim Kopieren der Einträge.</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation>LÖSCHEN</translation>
    </message>
    <message>
        <source>Are you sure you wish to DELETE this record?

</source>
        <translation>Möchten Sie diesen Eintrag wirklich LÖSCHEN?

</translation>
    </message>
    <message>
        <source>Error while trying to delete records.</source>
        <translation>Fehler beim Löschen der Einträge.</translation>
    </message>
</context>
<context>
    <name>UserGuide</name>
    <message>
        <source>Ondrevo Help</source>
        <translation>Ondrevo-Hilfe</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation>Benutzerhandbuch</translation>
    </message>
</context>
<context>
    <name>VCard</name>
    <message>
        <source>The file holds binary data: it is not a vCard file.</source>
        <translation>Die Datei enthält Binärdaten: Sie ist keine vCard-Datei.</translation>
    </message>
    <message>
        <source>This is not a vCard file: line %1 does not begin a card.</source>
        <translation>Dies ist keine vCard-Datei: Zeile %1 beginnt keine Karte.</translation>
    </message>
    <message>
        <source>Line %1 is not a vCard property (it has no &apos;:&apos;).</source>
        <translation>Zeile %1 ist keine vCard-Eigenschaft (sie hat kein ‚:‘).</translation>
    </message>
    <message>
        <source>Line %1 stands outside any card.</source>
        <translation>Zeile %1 steht außerhalb jeder Karte.</translation>
    </message>
    <message>
        <source>The card that begins on line %1 has no END:VCARD line.</source>
        <translation>Die Karte, die in Zeile %1 beginnt, hat keine Zeile END:VCARD.</translation>
    </message>
    <message>
        <source>The file holds no vCard.</source>
        <translation>Die Datei enthält keine vCard.</translation>
    </message>
</context>
<context>
    <name>report::TReportPreview</name>
    <message>
        <source>Print Phone Book</source>
        <translation>Telefonbuch drucken</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Page shown</source>
        <translation>Angezeigte Seite</translation>
    </message>
    <message>
        <source> of %1 </source>
        <translation> von %1 </translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Printing the phone book...</source>
        <translation>Das Telefonbuch wird gedruckt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The report could not be printed: the printer or its output file cannot be opened.</source>
        <translation>Der Bericht konnte nicht gedruckt werden: Der Drucker oder seine Ausgabedatei lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation>Seite %1 von %2 wird gedruckt...</translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation>Seite einrichten...</translation>
    </message>
</context>
</TS>
