<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>wl::AddFiles</name>
    <message>
        <source>Add File(s) - Hold Ctrl to select multiple files</source>
        <translation>Datei(en) hinzufügen – für mehrere Dateien Strg gedrückt halten</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <extracomment>&quot;Add All&quot; is the button &quot;Add All Files In Folder&quot;.</extracomment>
        <translation>Sie haben zu viele Dateien zum Hinzufügen ausgewählt.<byte value="xd"/><byte value="xd"/>Bitte fügen Sie sie über die Schaltfläche „Ganzen Ordner hinzufügen“ hinzu.</translation>
    </message>
</context>
<context>
    <name>wl::Form1</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Text File(s)</source>
        <translation>Textdatei(en)</translation>
    </message>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <extracomment>&quot;|&quot; is the line at the right end of the column&apos;s header, dragged to widen the column.</extracomment>
        <translation>Dateien hierher ziehen und ablegen. Doppelklick auf einen Eintrag entfernt ihn. Linie | nach rechts aus dem Fenster ziehen, um die vollständigen Namen zu sehen.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <extracomment>Moves the chosen word file one place up the list. The button is narrow and breaks its caption between words only: keep each word short.</extracomment>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <extracomment>As &quot;Move Up&quot;, one place down.</extracomment>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Add Text Files</source>
        <translation>Textdateien hinzufügen</translation>
    </message>
    <message>
        <source>Add All Files In Folder</source>
        <translation>Ganzen Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <translation>Beispieldateien laden</translation>
    </message>
    <message>
        <source>Which files can be read?</source>
        <translation>Welche Dateien können gelesen werden?</translation>
    </message>
    <message>
        <source>Tells which kinds of files can be listed as word files.</source>
        <translation>Nennt die Dateiarten, die als Wortdateien in die Liste aufgenommen werden können.</translation>
    </message>
    <message>
        <source>Join Option</source>
        <extracomment>How the words taken from the files are put together in a sentence.</extracomment>
        <translation>Verbindungsoption</translation>
    </message>
    <message>
        <source>Add space between text files</source>
        <translation>Mit Leerzeichen verbinden</translation>
    </message>
    <message>
        <source>No space between text files</source>
        <translation>Ohne Leerzeichen verbinden</translation>
    </message>
    <message>
        <source>Double Space Option</source>
        <translation>Option für doppelten Zeilenabstand</translation>
    </message>
    <message>
        <source>Double space results</source>
        <translation>Doppelter Zeilenabstand</translation>
    </message>
    <message>
        <source>Start Generating</source>
        <translation>Erzeugung starten</translation>
    </message>
    <message>
        <source>Result(s)</source>
        <translation>Ergebnis(se)</translation>
    </message>
    <message>
        <source>Move | line to right and out of window to reveal full names.</source>
        <translation>Linie | nach rechts aus dem Fenster ziehen, um die vollständigen Namen zu sehen.</translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <translation>Als Textdatei speichern</translation>
    </message>
    <message>
        <source>Save As Comma Delimited</source>
        <extracomment>Saves all the results on one line, separated by commas.</extracomment>
        <translation>Kommagetrennt speichern</translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <translation>In Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>Ergebnisse leeren</translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>What a screen reader calls the progress bar.</extracomment>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>How many sentences would you like to generate and put in results?</source>
        <translation>Wie viele Sätze möchten Sie erzeugen und in die Ergebnisse übernehmen?</translation>
    </message>
    <message>
        <source>Enter starts generating.</source>
        <translation>Die Eingabetaste startet die Erzeugung.</translation>
    </message>
    <message>
        <source>Must be a numeric entry.</source>
        <translation>Die Eingabe muss eine Zahl sein.</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>Keine Dateien hinzugefügt.</translation>
    </message>
    <message>
        <source>These sentences could take up to %1 of memory, more than the %2 that this computer can give them now.<byte value="xd"/><byte value="xd"/>Ask for fewer sentences, or use word files with shorter lines.</source>
        <translation>Diese Sätze könnten bis zu %1 Arbeitsspeicher belegen, mehr als die %2, die dieser Computer ihnen jetzt geben kann.<byte value="xd"/><byte value="xd"/>Fordern Sie weniger Sätze an oder verwenden Sie Wortdateien mit kürzeren Zeilen.</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Dateiendung der zu ladenden Dateien eingeben:<byte value="xd"/><byte value="xd"/>(* für alle Dateien, txt für alle txt-Dateien, doc für alle doc-Dateien usw.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Bitte wählen Sie einen Ordner:</translation>
    </message>
    <message>
        <source>The results could not be copied: the clipboard did not take them.<byte value="xd"/><byte value="xd"/>Another program may be holding the clipboard. Please try again.</source>
        <translation>Die Ergebnisse konnten nicht kopiert werden: Die Zwischenablage hat sie nicht angenommen.<byte value="xd"/><byte value="xd"/>Vielleicht belegt ein anderes Programm die Zwischenablage. Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation>Die Ergebnisse wurden in die Zwischenablage kopiert.<byte value="xd"/><byte value="xd"/>Klicken Sie in ein Feld, in das Sie sonst Text schreiben, und drücken Sie Strg+V, um den Inhalt der Zwischenablage einzufügen.</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Soll dieses Programm den Ordner öffnen, in dem diese Beispieldateien liegen (damit Sie sie ansehen können, bevor Sie mit ihnen arbeiten)?</translation>
    </message>
    <message>
        <source>The sample folder could not be opened: this desktop has no program to show folders.<byte value="xd"/>
<byte value="xd"/>
You can open it yourself in a file manager:<byte value="xd"/>
%1</source>
        <translation>Der Beispielordner konnte nicht geöffnet werden: Auf diesem Desktop gibt es kein Programm, das Ordner anzeigt.<byte value="xd"/>
<byte value="xd"/>
Sie können ihn selbst in einem Dateimanager öffnen:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom goes on working with what the window shows, but changes made from now on are not kept after it closes.</source>
        <translation>Ihre Einstellungen können nicht gespeichert werden:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom arbeitet mit dem weiter, was das Fenster zeigt, aber Änderungen von jetzt an bleiben nach dem Schließen nicht erhalten.</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Another program holds the settings file. Wordloom saves your changes as soon as it lets go.</source>
        <translation>Ihre Einstellungen können nicht gespeichert werden:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Ein anderes Programm hält die Einstellungsdatei belegt. Wordloom speichert Ihre Änderungen, sobald es sie freigibt.</translation>
    </message>
</context>
<context>
    <name>wl::HelpTexts</name>
    <message>
        <source>This software takes one word from each of the files listed.</source>
        <translation>Dieses Programm nimmt aus jeder der aufgeführten Dateien ein Wort.</translation>
    </message>
    <message>
        <source>a.txt contains</source>
        <translation>a.txt enthält</translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>The lines of the example&apos;s word files, and below the sentences made of them: translate the words alike everywhere; &quot;5&quot; stays.</extracomment>
        <translation>eins</translation>
    </message>
    <message>
        <source>two</source>
        <translation>zwei</translation>
    </message>
    <message>
        <source>three</source>
        <translation>drei</translation>
    </message>
    <message>
        <source>B.txt contains</source>
        <translation>B.txt enthält</translation>
    </message>
    <message>
        <source>four</source>
        <translation>vier</translation>
    </message>
    <message>
        <source>six</source>
        <translation>sechs</translation>
    </message>
    <message>
        <source>If you have</source>
        <extracomment>Begins a sentence that goes on, after the file names, with &quot;loaded in the list then&quot;.</extracomment>
        <translation>Wenn Sie</translation>
    </message>
    <message>
        <source>loaded in the list then</source>
        <translation>in der Liste geladen haben, dann</translation>
    </message>
    <message>
        <source>one six</source>
        <translation>eins sechs</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates</source>
        <translation>könnte ein Satz sein, den dieses Programm erzeugt</translation>
    </message>
    <message>
        <source>one two</source>
        <translation>eins zwei</translation>
    </message>
    <message>
        <source>5 5 six</source>
        <translation>5 5 sechs</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates.</source>
        <translation>könnte ein Satz sein, den dieses Programm erzeugt.</translation>
    </message>
    <message>
        <source>This software works with text based files such as txt and csv, it does not work with doc and rtf files which are special file formats (that have more than just text inside).</source>
        <translation>Dieses Programm arbeitet mit textbasierten Dateien wie txt und csv; mit doc- und rtf-Dateien arbeitet es nicht, denn das sind besondere Dateiformate (die mehr als nur Text enthalten).</translation>
    </message>
</context>
<context>
    <name>wl::OverwriteQuestion</name>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <extracomment>%1 is the whole path of the file that exists already.</extracomment>
        <translation>Möchten Sie %1 wirklich überschreiben?</translation>
    </message>
</context>
<context>
    <name>wl::ResultsList</name>
    <message>
        <source>Result(s)</source>
        <translation>Ergebnis(se)</translation>
    </message>
</context>
<context>
    <name>wl::SaveDialog</name>
    <message>
        <source>Save</source>
        <extracomment>The title of the dialog that saves the results to a file.</extracomment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>wl::SourceList</name>
    <message>
        <source>Text File(s)</source>
        <translation>Textdatei(en)</translation>
    </message>
</context>
<context>
    <name>wl::Steps</name>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <extracomment>%1 is the support e-mail address.</extracomment>
        <translation>Bitte senden Sie einen Screenshot dieser Meldung per E-Mail an %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Ungültiger Prozeduraufruf oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>Interrupted</source>
        <translation>Unterbrochen</translation>
    </message>
</context>
</TS>
