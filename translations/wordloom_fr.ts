<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>wl::AddFiles</name>
    <message>
        <source>Add File(s) - Hold Ctrl to select multiple files</source>
        <translation>Ajouter des fichiers – maintenez Ctrl pour en sélectionner plusieurs</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <extracomment>&quot;Add All&quot; is the button &quot;Add All Files In Folder&quot;.</extracomment>
        <translation>Vous avez sélectionné trop de fichiers à ajouter.<byte value="xd"/><byte value="xd"/>Essayez plutôt avec le bouton «&#xa0;Ajouter tout un dossier&#xa0;».</translation>
    </message>
</context>
<context>
    <name>wl::Form1</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Text File(s)</source>
        <translation>Fichier(s) texte</translation>
    </message>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <extracomment>&quot;|&quot; is the line at the right end of the column&apos;s header, dragged to widen the column.</extracomment>
        <translation>Glissez-déposez des fichiers ici. Double-cliquez sur un élément pour le retirer. Tirez la ligne | vers la droite, hors de la fenêtre, pour voir les noms complets.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <extracomment>Moves the chosen word file one place up the list. The button is narrow and breaks its caption between words only: keep each word short.</extracomment>
        <translation>Vers le haut</translation>
    </message>
    <message>
        <source>Move Down</source>
        <extracomment>As &quot;Move Up&quot;, one place down.</extracomment>
        <translation>Vers le bas</translation>
    </message>
    <message>
        <source>Add Text Files</source>
        <translation>Ajouter des fichiers texte</translation>
    </message>
    <message>
        <source>Add All Files In Folder</source>
        <translation>Ajouter tout un dossier</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <translation>Charger les exemples</translation>
    </message>
    <message>
        <source>Which files can be read?</source>
        <translation>Quels fichiers peuvent être lus&#xa0;?</translation>
    </message>
    <message>
        <source>Tells which kinds of files can be listed as word files.</source>
        <translation>Indique quels types de fichiers peuvent servir de fichiers de mots.</translation>
    </message>
    <message>
        <source>Join Option</source>
        <extracomment>How the words taken from the files are put together in a sentence.</extracomment>
        <translation>Option d’assemblage</translation>
    </message>
    <message>
        <source>Add space between text files</source>
        <translation>Avec espace entre fichiers</translation>
    </message>
    <message>
        <source>No space between text files</source>
        <translation>Sans espace entre fichiers</translation>
    </message>
    <message>
        <source>Double Space Option</source>
        <translation>Option double interligne</translation>
    </message>
    <message>
        <source>Double space results</source>
        <translation>Double interligne</translation>
    </message>
    <message>
        <source>Start Generating</source>
        <translation>Lancer la génération</translation>
    </message>
    <message>
        <source>Result(s)</source>
        <translation>Résultat(s)</translation>
    </message>
    <message>
        <source>Move | line to right and out of window to reveal full names.</source>
        <translation>Tirez la ligne | vers la droite, hors de la fenêtre, pour voir les noms complets.</translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <translation>Enregistrer en fichier texte</translation>
    </message>
    <message>
        <source>Save As Comma Delimited</source>
        <extracomment>Saves all the results on one line, separated by commas.</extracomment>
        <translation>Enregistrer séparé par virgules</translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>Effacer les résultats</translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>What a screen reader calls the progress bar.</extracomment>
        <translation>Progression</translation>
    </message>
    <message>
        <source>How many sentences would you like to generate and put in results?</source>
        <translation>Combien de phrases voulez-vous générer et placer dans les résultats&#xa0;?</translation>
    </message>
    <message>
        <source>Enter starts generating.</source>
        <translation>La touche Entrée lance la génération.</translation>
    </message>
    <message>
        <source>Must be a numeric entry.</source>
        <translation>La saisie doit être un nombre.</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>Aucun fichier ajouté.</translation>
    </message>
    <message>
        <source>These sentences could take up to %1 of memory, more than the %2 that this computer can give them now.<byte value="xd"/><byte value="xd"/>Ask for fewer sentences, or use word files with shorter lines.</source>
        <translation>Ces phrases pourraient occuper jusqu’à %1 de mémoire, plus que les %2 que cet ordinateur peut leur accorder maintenant.<byte value="xd"/><byte value="xd"/>Demandez moins de phrases, ou utilisez des fichiers de mots aux lignes plus courtes.</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Saisissez l’extension des fichiers à charger&#xa0;:<byte value="xd"/><byte value="xd"/>(* pour tous les fichiers, txt pour tous les fichiers txt, doc pour tous les fichiers doc, etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Veuillez choisir un dossier&#xa0;:</translation>
    </message>
    <message>
        <source>The results could not be copied: the clipboard did not take them.<byte value="xd"/><byte value="xd"/>Another program may be holding the clipboard. Please try again.</source>
        <translation>Les résultats n’ont pas pu être copiés&#xa0;: le presse-papiers ne les a pas acceptés.<byte value="xd"/><byte value="xd"/>Un autre programme occupe peut-être le presse-papiers. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation>Les résultats ont été copiés dans le presse-papiers.<byte value="xd"/><byte value="xd"/>Cliquez dans une zone où vous saisissez habituellement du texte et appuyez sur Ctrl+V pour coller le contenu du presse-papiers.</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Voulez-vous que ce logiciel ouvre le dossier où sont rangés ces fichiers d’exemple (pour que vous puissiez les consulter avant de les utiliser)&#xa0;?</translation>
    </message>
    <message>
        <source>The sample folder could not be opened: this desktop has no program to show folders.<byte value="xd"/>
<byte value="xd"/>
You can open it yourself in a file manager:<byte value="xd"/>
%1</source>
        <translation>Le dossier des exemples n’a pas pu être ouvert&#xa0;: ce bureau n’a aucun programme pour afficher les dossiers.<byte value="xd"/>
<byte value="xd"/>
Vous pouvez l’ouvrir vous-même dans un gestionnaire de fichiers&#xa0;:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom goes on working with what the window shows, but changes made from now on are not kept after it closes.</source>
        <translation>Vos réglages ne peuvent pas être enregistrés&#xa0;:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom continue de fonctionner avec ce que montre la fenêtre, mais les modifications faites à partir de maintenant ne seront pas conservées après sa fermeture.</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Another program holds the settings file. Wordloom saves your changes as soon as it lets go.</source>
        <translation>Vos réglages ne peuvent pas être enregistrés&#xa0;:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Un autre programme bloque le fichier de réglages. Wordloom enregistrera vos modifications dès qu’il le libérera.</translation>
    </message>
</context>
<context>
    <name>wl::HelpTexts</name>
    <message>
        <source>This software takes one word from each of the files listed.</source>
        <translation>Ce logiciel prend un mot dans chacun des fichiers de la liste.</translation>
    </message>
    <message>
        <source>a.txt contains</source>
        <translation>a.txt contient</translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>The lines of the example&apos;s word files, and below the sentences made of them: translate the words alike everywhere; &quot;5&quot; stays.</extracomment>
        <translation>un</translation>
    </message>
    <message>
        <source>two</source>
        <translation>deux</translation>
    </message>
    <message>
        <source>three</source>
        <translation>trois</translation>
    </message>
    <message>
        <source>B.txt contains</source>
        <translation>B.txt contient</translation>
    </message>
    <message>
        <source>four</source>
        <translation>quatre</translation>
    </message>
    <message>
        <source>six</source>
        <translation>six</translation>
    </message>
    <message>
        <source>If you have</source>
        <extracomment>Begins a sentence that goes on, after the file names, with &quot;loaded in the list then&quot;.</extracomment>
        <translation>Si vous avez</translation>
    </message>
    <message>
        <source>loaded in the list then</source>
        <translation>chargés dans la liste, alors</translation>
    </message>
    <message>
        <source>one six</source>
        <translation>un six</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates</source>
        <translation>pourrait être une phrase générée par ce logiciel</translation>
    </message>
    <message>
        <source>one two</source>
        <translation>un deux</translation>
    </message>
    <message>
        <source>5 5 six</source>
        <translation>5 5 six</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates.</source>
        <translation>pourrait être une phrase générée par ce logiciel.</translation>
    </message>
    <message>
        <source>This software works with text based files such as txt and csv, it does not work with doc and rtf files which are special file formats (that have more than just text inside).</source>
        <translation>Ce logiciel fonctionne avec les fichiers texte comme txt et csv&#xa0;; il ne fonctionne pas avec les fichiers doc et rtf, qui sont des formats de fichier particuliers (ils contiennent plus que du simple texte).</translation>
    </message>
</context>
<context>
    <name>wl::OverwriteQuestion</name>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <extracomment>%1 is the whole path of the file that exists already.</extracomment>
        <translation>Voulez-vous vraiment remplacer %1&#xa0;?</translation>
    </message>
</context>
<context>
    <name>wl::ResultsList</name>
    <message>
        <source>Result(s)</source>
        <translation>Résultat(s)</translation>
    </message>
</context>
<context>
    <name>wl::SaveDialog</name>
    <message>
        <source>Save</source>
        <extracomment>The title of the dialog that saves the results to a file.</extracomment>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>wl::SourceList</name>
    <message>
        <source>Text File(s)</source>
        <translation>Fichier(s) texte</translation>
    </message>
</context>
<context>
    <name>wl::Steps</name>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <extracomment>%1 is the support e-mail address.</extracomment>
        <translation>Veuillez envoyer une capture d’écran de ce message par e-mail à %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Erreur de l’application</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Dépassement de capacité</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Incompatibilité de type</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Appel de procédure ou argument incorrect</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Interrupted</source>
        <translation>Interrompu</translation>
    </message>
</context>
</TS>
