<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CardContacts</name>
    <message>
        <source>%1: it is a group%2, which a phone book cannot hold</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CardDav</name>
    <message>
        <source>The server refused the user name or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused access while %1 (403).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server has no such address book (%1 while %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card changed on the server meanwhile (412 while %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server failed while %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered %1 while %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a WebDAV multistatus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is malformed XML (line %1: %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not encrypted (plain HTTP); only an https:// address or this machine&apos;s own server is used without your confirmation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server named an address on another server (%1); only %2 is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A request to %1 was refused: only %2 is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer from %1 was larger than %2, the most a sync takes in one answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer from %1 took longer than %2 seconds, the most a sync waits for one answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server %1 could not be reached: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server asks for a user name and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent the sync on to %1, another server than %2: refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>looking at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No CardDAV address books were found at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>making the address book %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>asking for changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Csv</name>
    <message>
        <source>The file holds binary data: it is not a CSV file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quote that opens on line %1 is never closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row %1 (line %2) has %3 fields; the header row has %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty: a CSV file needs a header row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The header row names no column the program knows (such as LastName, First Name, Company, E-mail Address or Mobile Phone).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The Phone Book database file was replaced or moved by another program after this program opened it, so the change was not saved. Close this program and start it again to use the file now in its place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full (%1): the change could not be written. Make room on the disk, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone book is full (32,767 entries).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: another program replaced the file while it was being opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create %1: the file exists already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Draft</name>
    <message>
        <source>too long for a phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an entry takes at most %1 numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it holds no name, company, address or number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Encoding</name>
    <message>
        <source>Values that were not UTF-8 and named no character set were read as Windows-1252.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was read as %1, as its byte order mark says.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was read as Windows-1252, as it is not UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EntryRules</name>
    <message>
        <source>the line break or tab at its end left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inner line breaks and tabs made blanks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>control characters left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 character(s) that did not fit left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasted: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The changes could not be undone; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Interchange</name>
    <message>
        <source>Notes of %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a special file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not imported: it is %2, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not imported: it is larger than %2 MB, more than an import reads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported into %1: %2 entries, %3 phone numbers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Phone numbers not imported: %1. Fields shortened: %2. Cards skipped: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (%1 of them %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone numbers not imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields shortened to fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not imported. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone book is full (32,767 entries).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported %1 entries and %2 phone numbers of %3 to %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not written: it is %2, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not written: the file is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full: %1 was not written (an older file there is as it was).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Keyring</name>
    <message>
        <source>No Secret Service is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: the password will be asked at each sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No keyring could be used (%1): the password will be asked at each sync</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>The new copy of the database is damaged: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot give the new copy of the database the permissions of the old one: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot give the new copy of the database the owner of the old one: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database %1 is no longer the file this program opened: another program has replaced, moved or deleted it. Nothing was changed. Close this program and start it again to use the file now in its place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot follow the link %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the permissions of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot keep the old database as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot replace the database: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2 before opening it: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database %1 had a journal beside it, left by a change that was cut off (%2-journal). Playing that journal back into the file damaged it (%3), so the journal may belong to another copy of the file, for example if a backup was put in its place. The file and the journal have been put back as they were, and this program ends now. Copies of both are kept as %4 and %5. If you restored the file from a backup, move the journal away and start the program again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR - Phone Book database cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The %1 phone numbers of %2 lost entries are kept under entries named &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The file was damaged; every row still whole in it was copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Part of the file&apos;s list of tables could not be read: a phone book named only there is lost with all its entries and is not counted here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Phone types lost: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Records of the sync with a server lost: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, as this program did not make them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The file as it was is kept as %1; Pack and Repair ask before they replace it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotKept</name>
    <message>
        <source>birthday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>birthdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>anniversary or other date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>anniversaries and other dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>logos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nickname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicknames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>middle name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>middle names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name prefixes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name suffix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name suffixes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>phonetic name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>phonetic names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>roles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>department</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>departments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>web address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>web addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>categories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second e-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>second e-mail addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>instant-messaging address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>instant-messaging addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>related person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>related persons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>genders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geographic position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geographic positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>custom field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>custom fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>part of a phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parts of phone numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>other value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>other values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> not kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>no country has this calling code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too short for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too long for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a length in use for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a number in use for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not 10 digits after +1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too long for +%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than the %1 digits after + that the phone book keeps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than 10 digits without a + and a country code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither 7 nor 10 digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the extension is not 1 to %1 digits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OwnerLock</name>
    <message>
        <source>The Phone Book database %1 is in use by another running program%2. Only one program at a time can use it: close the other one first. This program ends now and leaves the file as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot lock the new copy of the database %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageSalvage</name>
    <message>
        <source>The file is not a database: its header is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database&apos;s header is damaged: it gives no valid page size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database file is shorter than one page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first page of the database, which lists its tables, is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhoneBookTables</name>
    <message>
        <source>A Phone Book name may have at most %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Phone Book name may not hold control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is already a table named %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhoneNumberEdit</name>
    <message>
        <source>Invalid input value.  Use escape key to abandon changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid international number: %1.  Use escape key to abandon changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasted without %1, which the phone book does not keep.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhoneReport</name>
    <message>
        <source>%1&apos;s Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Place</name>
    <message>
        <source>card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1 on line %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportLayout</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <source>… (%1 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
  ... and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message>
        <source>the address book %1 on %2 as %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: larger than %2 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no name, company, address or number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asking for changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s address book no longer holds %1 of the %2 entries of the %3 Phone Book. Nothing was deleted and nothing else synced; the deletes are made only once you confirm them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiving cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 synced: %2 new, %3 changed and %4 deleted entries sent; %5 new, %6 changed and %7 deleted entries received.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Changed on both sides: the server&apos;s version was taken and yours kept as a new entry marked &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed on both sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone numbers not taken (they stay on the server)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields shortened to fit (the server keeps them whole)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards that could not be read (left on the server as they are)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact groups (left on the server as they are)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted on the server but changed here (kept, and sent again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addresses outside the address book (passed over)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards the server sent unasked or twice (passed over)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAddPhoneDlg</name>
    <message>
        <source>Add Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area code, then seven digits; + first for a number outside North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot leave Phone Number blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Phone Type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Phone Number already exists for this record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error - Cannot find old Phone Number record to Modify.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBookListDialog</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDestTable</name>
    <message>
        <source>Destination Tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination phone books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone book that takes the entries</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOpenTable</name>
    <message>
        <source>Open Phone Book Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a phone book</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPhoneBook</name>
    <message>
        <source>Last Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ST:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone numbers of the entry shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address line 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address line 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Five digits, then four more if known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sort...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last/First Name/Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First/Last Name/Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company/Last/First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No entry could be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to opening Phonebook tables.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to delete these Phone Numbers?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to delete this Phone Number?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPhoneSearch</name>
    <message>
        <source>Ondrevo Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search For:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search For</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first letters of the sort order&apos;s first field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search and Sort Phone Book by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last/First Name/Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First/Last Name/Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company/Last/First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTaggedRecChanges</name>
    <message>
        <source>DELETE Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to DELETE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Tagged Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>MOVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COPY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no other tables to allow a %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to move records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to copy records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to DELETE this record?

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to delete records.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VCard</name>
    <message>
        <source>The file holds binary data: it is not a vCard file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a vCard file: line %1 does not begin a card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 is not a vCard property (it has no &apos;:&apos;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 stands outside any card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The card that begins on line %1 has no END:VCARD line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no vCard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>report::TReportPreview</name>
    <message>
        <source>Print Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> of %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing the phone book...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report could not be printed: the printer or its output file cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
