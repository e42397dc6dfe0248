<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TMainForm</name>
    <message>
        <source>Source file</source>
        <translation>Fichier source</translation>
    </message>
    <message>
        <source>Target file (can be the same, but not recommended)</source>
        <translation>Fichier cible (peut être le même, mais déconseillé)</translation>
    </message>
    <message>
        <source>This program converts all linked pictures of a catalog to stored pictures</source>
        <translation>Ce programme convertit toutes les images liées d&apos;un catalogue en images stockées</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
</context>
<context>
    <name>window</name>
    <message>
        <source>Images import for Vornique Reelbook</source>
        <translation>Import d&apos;images pour Vornique Reelbook</translation>
    </message>
    <message>
        <source>The source catalog (.vrb) to start with.</source>
        <translation>Le catalogue source (.vrb) avec lequel commencer.</translation>
    </message>
    <message>
        <source>one FILE at most</source>
        <translation>un FICHIER au plus</translation>
    </message>
    <message>
        <source>Try &apos;import_images --help&apos; for more information.</source>
        <translation>Essayez &apos;import_images --help&apos; pour plus d&apos;informations.</translation>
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
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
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
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FICHIER]</translation>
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
</context>
</TS>
