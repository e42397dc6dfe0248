<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TMainForm</name>
    <message>
        <source>This program converts all linked pictures of a catalog to stored pictures</source>
        <translation>Ce programme convertit toutes les images liées d&apos;un catalogue en images stockées</translation>
    </message>
    <message>
        <source>&amp;Source file</source>
        <translation>Fichier &amp;source</translation>
    </message>
    <message>
        <source>&amp;Target file (can be the same, but not recommended)</source>
        <translation>Fichier &amp;cible (peut être le même, mais déconseillé)</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>Dém&amp;arrer</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Vérifier</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>&amp;Options…</translation>
    </message>
</context>
<context>
    <name>window</name>
    <message>
        <source>Images import for Vornique Reelbook</source>
        <translation>Import d&apos;images pour Vornique Reelbook</translation>
    </message>
    <message>
        <source>Reelbook catalogs (*.vrb)</source>
        <translation>Catalogues Reelbook (*.vrb)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>A conversion is running. Stop it? The target is then left as it was.</source>
        <translation>Une conversion est en cours. L&apos;arrêter ? La cible reste alors telle qu&apos;elle était.</translation>
    </message>
    <message>
        <source>; the log lists them</source>
        <translation> ; le journal les énumère</translation>
    </message>
    <message>
        <source>%1 of %2 pictures</source>
        <translation>%1 images sur %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Le dossier &quot;%1&quot; n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is read-only.</source>
        <translation>Le fichier &quot;%1&quot; est en lecture seule.</translation>
    </message>
    <message>
        <source>The replaced file was kept as &quot;%1&quot;.</source>
        <translation>Le fichier remplacé a été gardé sous &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Cannot save the log to &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;enregistrer le journal dans &quot;%1&quot; : %2</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Enregistrer le journal…</translation>
    </message>
    <message>
        <source>Check finished</source>
        <translation>Vérification terminée</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Choose the source catalog (Alt+Down)</source>
        <translation>Choisir le catalogue source (Alt+Bas)</translation>
    </message>
    <message>
        <source>Choose the target file (Alt+Down)</source>
        <translation>Choisir le fichier cible (Alt+Bas)</translation>
    </message>
    <message>
        <source>A drive mapping needs a prefix such as C:\Films or \\server\share and a folder</source>
        <translation>Une correspondance de lecteur demande un préfixe comme C:\Films ou \\server\share et un dossier</translation>
    </message>
    <message>
        <source>Picture folder</source>
        <translation>Dossier d&apos;images</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Ajouter…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Mon&amp;ter</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Desce&amp;ndre</translation>
    </message>
    <message>
        <source>Windows prefix</source>
        <translation>Préfixe Windows</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>A&amp;jouter</translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation>Ret&amp;irer</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Par défaut (%1)</translation>
    </message>
    <message>
        <source>Picture &amp;folders to search, in this order:</source>
        <translation>Dossiers d&apos;images à &amp;fouiller, dans cet ordre :</translation>
    </message>
    <message>
        <source>Drive &amp;mappings:</source>
        <translation>Correspondances de &amp;lecteurs :</translation>
    </message>
    <message>
        <source>Code &amp;page of the catalog:</source>
        <translation>&amp;Page de code du catalogue :</translation>
    </message>
    <message>
        <source>&amp;Locale of dates and numbers:</source>
        <translation>Locale des &amp;dates et nombres :</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>%1 of %2, %3</source>
        <translation>%1 sur %2, %3</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Vérification de</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Conversion de</translation>
    </message>
    <message>
        <source>[%1] %2 &quot;%3&quot;</source>
        <translation>[%1] %2 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>Dém&amp;arrer</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Arrê&amp;ter</translation>
    </message>
</context>
</TS>
