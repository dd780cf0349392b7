<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>wl::AddFiles</name>
    <message>
        <source>Add File(s) - Hold Ctrl to select multiple files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <extracomment>&quot;Add All&quot; is the button &quot;Add All Files In Folder&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::Form1</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <extracomment>&quot;|&quot; is the line at the right end of the column&apos;s header, dragged to widen the column.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <extracomment>Moves the chosen word file one place up the list. The button is narrow and breaks its caption between words only: keep each word short.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <extracomment>As &quot;Move Up&quot;, one place down.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Text Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add All Files In Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which files can be read?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tells which kinds of files can be listed as word files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Option</source>
        <extracomment>How the words taken from the files are put together in a sentence.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add space between text files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space between text files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Space Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double space results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Generating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move | line to right and out of window to reveal full names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As Comma Delimited</source>
        <extracomment>Saves all the results on one line, separated by commas.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>What a screen reader calls the progress bar.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many sentences would you like to generate and put in results?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter starts generating.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must be a numeric entry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These sentences could take up to %1 of memory, more than the %2 that this computer can give them now.<byte value="xd"/><byte value="xd"/>Ask for fewer sentences, or use word files with shorter lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The results could not be copied: the clipboard did not take them.<byte value="xd"/><byte value="xd"/>Another program may be holding the clipboard. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sample folder could not be opened: this desktop has no program to show folders.<byte value="xd"/>
<byte value="xd"/>
You can open it yourself in a file manager:<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom goes on working with what the window shows, but changes made from now on are not kept after it closes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::HelpTexts</name>
    <message>
        <source>This software takes one word from each of the files listed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a.txt contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>The lines of the example&apos;s word files, and below the sentences made of them: translate the words alike everywhere; &quot;5&quot; stays.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>three</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B.txt contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>four</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have</source>
        <extracomment>Begins a sentence that goes on, after the file names, with &quot;loaded in the list then&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loaded in the list then</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could be one sentence that this software generates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 5 six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could be one sentence that this software generates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This software works with text based files such as txt and csv, it does not work with doc and rtf files which are special file formats (that have more than just text inside).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::OverwriteQuestion</name>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <extracomment>%1 is the whole path of the file that exists already.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::ResultsList</name>
    <message>
        <source>Result(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::SaveDialog</name>
    <message>
        <source>Save</source>
        <extracomment>The title of the dialog that saves the results to a file.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::SourceList</name>
    <message>
        <source>Text File(s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wl::Steps</name>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <extracomment>%1 is the support e-mail address.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
