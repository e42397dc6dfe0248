<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TMainForm</name>
    <message>
        <source>This program converts all linked pictures of a catalog to stored pictures</source>
        <translation>Dieses Programm wandelt alle verknüpften Bilder eines Katalogs in gespeicherte Bilder um</translation>
    </message>
    <message>
        <source>&amp;Source file</source>
        <translation>&amp;Quelldatei</translation>
    </message>
    <message>
        <source>&amp;Target file (can be the same, but not recommended)</source>
        <translation>&amp;Zieldatei (darf dieselbe sein, wird aber nicht empfohlen)</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>St&amp;art</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>&amp;Optionen…</translation>
    </message>
</context>
<context>
    <name>window</name>
    <message>
        <source>Images import for Vornique Reelbook</source>
        <translation>Bildimport für Vornique Reelbook</translation>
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
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is read-only.</source>
        <translation>Die Datei &quot;%1&quot; ist schreibgeschützt.</translation>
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
    <message>
        <source>Cannot save the log to &quot;%1&quot;: %2</source>
        <translation>Das Protokoll kann nicht nach &quot;%1&quot; gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Protokoll speichern…</translation>
    </message>
    <message>
        <source>Check finished</source>
        <translation>Prüfung abgeschlossen</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Choose the source catalog (Alt+Down)</source>
        <translation>Quellkatalog wählen (Alt+Unten)</translation>
    </message>
    <message>
        <source>Choose the target file (Alt+Down)</source>
        <translation>Zieldatei wählen (Alt+Unten)</translation>
    </message>
    <message>
        <source>A drive mapping needs a prefix such as C:\Films or \\server\share and a folder</source>
        <translation>Eine Laufwerkszuordnung braucht ein Präfix wie C:\Films oder \\server\share und einen Ordner</translation>
    </message>
    <message>
        <source>Picture folder</source>
        <translation>Bilderordner</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Hinzufügen…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach o&amp;ben</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Windows prefix</source>
        <translation>Windows-Präfix</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Vorgabe (%1)</translation>
    </message>
    <message>
        <source>Picture &amp;folders to search, in this order:</source>
        <translation>Zu durchsuchende Bilder&amp;ordner, in dieser Reihenfolge:</translation>
    </message>
    <message>
        <source>Drive &amp;mappings:</source>
        <translation>&amp;Laufwerkszuordnungen:</translation>
    </message>
    <message>
        <source>Code &amp;page of the catalog:</source>
        <translation>&amp;Codepage des Katalogs:</translation>
    </message>
    <message>
        <source>&amp;Locale of dates and numbers:</source>
        <translation>&amp;Gebietsschema der Daten und Zahlen:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>%1 of %2, %3</source>
        <translation>%1 von %2, %3</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Prüfung von</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Umwandlung von</translation>
    </message>
    <message>
        <source>[%1] %2 &quot;%3&quot;</source>
        <translation>[%1] %2 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>St&amp;art</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>&amp;Stopp</translation>
    </message>
</context>
</TS>
