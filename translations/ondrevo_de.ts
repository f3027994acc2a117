<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BoxMessages</name>
    <message>
        <source>... and %1 more lines</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>CatalogueDialogs</name>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Phone Book name may have at most %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New PhoneBook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter new Phone Book name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Phone Book name</source>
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
        <source>A new Phone Book (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>) has been added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Phone Book Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to DELETE the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Phone Book.  Press OK if you are certain you wish to do this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Phone Book has been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone book&apos;s name now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Book &quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot; has been renamed to &quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Phone Book Table</source>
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
    <name>FirstRun</name>
    <message>
        <source>No phone book is open.

File &gt; New Phone Book makes an empty one.
File &gt; Import brings in the contacts of a vCard or CSV file.
File &gt; Open Phone Book (Ctrl+O) opens one you already have.</source>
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
    <name>Startup</name>
    <message>
        <source>Ondrevo: an address and telephone book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open or create the database FILE instead of the usual one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vCard or CSV files to import into the active phone book or a new one, as File &gt; Import does (into the program already running on the database, when there is one).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import the contacts of FILE (vCard or CSV) into the phone book named by --into, without a window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The phone book that --import fills; it is created when missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the phone book BOOK to the file named by --to, without a window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file that --export writes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What --export writes: vcard4 (the default), vcard3 or csv (the default for a name ending in .csv).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync the phone book BOOK with its CardDAV address book, without a window (the first time with --server and --user). The password comes from the keyring, the ONDREVO_PASSWORD environment variable or a prompt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CardDAV server (or address book) that --sync links BOOK to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name on the --server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let --sync use a plain http:// server on another machine (password and contacts travel unencrypted).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let --sync delete entries here when the server&apos;s address book lost more than a quarter of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link BOOK anew to the address book given by --server and --user (another one, or the same one again), then sync.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove BOOK&apos;s link to its address book (and the password kept for it); the entries stay on both sides.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep a new password for BOOK&apos;s link in the keyring (from ONDREVO_PASSWORD or a prompt).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--import, --export and --sync cannot be given together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--server, --user, --allow-http, --allow-mass-delete, --relink, --unlink and --change-password belong to --sync.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--relink, --unlink and --change-password cannot be given together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--relink needs --server URL (and --user NAME).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--import FILE needs --into BOOK, and --into belongs to --import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--export BOOK needs --to FILE, and --to belongs to --export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format belongs to --export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format is vcard4, vcard3 or csv.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password for %1 on %2: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book yet: give --server URL (and --user NAME) the first time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not encrypted (plain HTTP); give --allow-http to use it anyway.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No keyring could keep the password (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2, a link that was not made on this machine (it came with the database file). Give --server and --user to confirm it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Give --allow-mass-delete to delete them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Link the book anew with --relink --server URL --user NAME, keep a new password with --change-password, or remove the link with --unlink.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no database %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the database %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no phone book %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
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
    <name>SyncDialog</name>
    <message>
        <source>Sync %1 with CardDAV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Address Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Address book:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Link and Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for address books...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server has no address book for this user yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new address book named %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CardDAV Link of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Link to Another Address Book...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change &amp;Password...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unlink</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAboutPB</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database in use</source>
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
    <name>TMain</name>
    <message>
        <source>Are you sure you wish to %1 the database now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR - Phone Book database cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds a damaged database file, as it was before a repair: rows that the repair could not recover may still be read from it. If you %2 the database now, %1 is replaced and those rows are gone for good. To keep it, answer No and copy %1 to another folder first.

Do you want to %2 the database anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repairing the database failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packing the database failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to repair Phone Book database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to pack Phone Book database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The cause: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database has been PACKED.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database has been REPAIRED.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vCard (*.vcf *.vcard);;CSV (*.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import the contacts of %1 into the %2 Phone Book?

No puts them into a new Phone Book named %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You did not enter a name for the Phone Book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import was cancelled: nothing of it was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnTag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;UnTag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the Phonebook database!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database cannot be changed: %1 or its folder is read-only. Phone books can be looked at, but no change can be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Phone Book database %1 holds things that this program did not make: %2. They may come from another program or from whoever gave you the file. This program never runs them and leaves them as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search for record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to first record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to previous record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to next record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to last record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename Phone Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ync with CardDAV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CardDAV Lin&amp;k...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Utilities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pack Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prin&amp;t Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La&amp;st</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ta&amp;g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untag A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;opy...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelling the sync...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not encrypted: your password and contacts would travel in the clear. Use it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not used: not encrypted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linking %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is not linked to an address book: File &gt; Sync with CardDAV links it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is now linked to %2; the next sync sends its entries there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New password for %1 on %2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is kept in the keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlink the %1 Phone Book from %2? Its entries stay here and on the server; they are no longer synced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring holds no password for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Password for %1 on %2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 Phone Book is linked to %2. This link came with the database file and was not made on this machine: syncing sends your entries and password there. Use this link?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing %1: %2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Delete these entries here too?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync was cancelled; what was synced so far is kept, and the next sync goes on from there.</source>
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
    <name>UserGuide</name>
    <message>
        <source>Ondrevo Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User guide</source>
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
