<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TMainForm</name>
    <message>
        <source>Source file</source>
        <translation>Quelldatei</translation>
    </message>
    <message>
        <source>Target file (can be the same, but not recommended)</source>
        <translation>Zieldatei (darf dieselbe sein, wird aber nicht empfohlen)</translation>
    </message>
    <message>
        <source>This program converts all linked pictures of a catalog to stored pictures</source>
        <translation>Dieses Programm wandelt alle verknüpften Bilder eines Katalogs in gespeicherte Bilder um</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>window</name>
    <message>
        <source>Images import for Vornique Reelbook</source>
        <translation>Bildimport für Vornique Reelbook</translation>
    </message>
    <message>
        <source>The source catalog (.vrb) to start with.</source>
        <translation>Der Quellkatalog (.vrb), mit dem begonnen wird.</translation>
    </message>
    <message>
        <source>one FILE at most</source>
        <translation>höchstens eine DATEI</translation>
    </message>
    <message>
        <source>Try &apos;import_images --help&apos; for more information.</source>
        <translation>&apos;import_images --help&apos; gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>Reelbook catalogs (*.vrb)</source>
        <translation>Reelbook-Kataloge (*.vrb)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>A conversion is running. Stop it? The target is then left as it was.</source>
        <translation>Eine Umwandlung läuft. Anhalten? Das Ziel bleibt dann, wie es war.</translation>
    </message>
    <message>
        <source>; the log lists them</source>
        <translation>; das Protokoll führt sie auf</translation>
    </message>
    <message>
        <source>%1 of %2 pictures</source>
        <translation>%1 von %2 Bildern</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is read-only.</source>
        <translation>Die Datei &quot;%1&quot; ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>The replaced file was kept as &quot;%1&quot;.</source>
        <translation>Die ersetzte Datei wurde als &quot;%1&quot; behalten.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
</context>
</TS>
