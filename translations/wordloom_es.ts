<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>wl::AddFiles</name>
    <message>
        <source>Add File(s) - Hold Ctrl to select multiple files</source>
        <translation>Añadir archivo(s) - Mantenga pulsado Ctrl para seleccionar varios archivos</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>You&apos;ve selected too many files to add.<byte value="xd"/><byte value="xd"/>Please try adding via the &quot;Add All&quot; button.</source>
        <extracomment>&quot;Add All&quot; is the button &quot;Add All Files In Folder&quot;.</extracomment>
        <translation>Ha seleccionado demasiados archivos para añadir.<byte value="xd"/><byte value="xd"/>Pruebe a añadirlos con el botón «Añadir carpeta entera».</translation>
    </message>
</context>
<context>
    <name>wl::Form1</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Text File(s)</source>
        <translation>Archivo(s) de texto</translation>
    </message>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.</source>
        <extracomment>&quot;|&quot; is the line at the right end of the column&apos;s header, dragged to widen the column.</extracomment>
        <translation>Arrastre y suelte archivos aquí. Haga doble clic en un elemento para quitarlo. Mueva la línea | a la derecha, fuera de la ventana, para ver los nombres completos.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <extracomment>Moves the chosen word file one place up the list. The button is narrow and breaks its caption between words only: keep each word short.</extracomment>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <extracomment>As &quot;Move Up&quot;, one place down.</extracomment>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Add Text Files</source>
        <translation>Añadir archivos de texto</translation>
    </message>
    <message>
        <source>Add All Files In Folder</source>
        <translation>Añadir carpeta entera</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vaciar lista</translation>
    </message>
    <message>
        <source>Load Sample/Example Files</source>
        <translation>Cargar archivos de ejemplo</translation>
    </message>
    <message>
        <source>Which files can be read?</source>
        <translation>¿Qué archivos se pueden leer?</translation>
    </message>
    <message>
        <source>Tells which kinds of files can be listed as word files.</source>
        <translation>Indica qué tipos de archivos se pueden usar como archivos de palabras.</translation>
    </message>
    <message>
        <source>Join Option</source>
        <extracomment>How the words taken from the files are put together in a sentence.</extracomment>
        <translation>Opción de unión</translation>
    </message>
    <message>
        <source>Add space between text files</source>
        <translation>Con espacio entre archivos</translation>
    </message>
    <message>
        <source>No space between text files</source>
        <translation>Sin espacio entre archivos</translation>
    </message>
    <message>
        <source>Double Space Option</source>
        <translation>Opción de doble espacio</translation>
    </message>
    <message>
        <source>Double space results</source>
        <translation>Resultados a doble espacio</translation>
    </message>
    <message>
        <source>Start Generating</source>
        <translation>Empezar a generar</translation>
    </message>
    <message>
        <source>Result(s)</source>
        <translation>Resultado(s)</translation>
    </message>
    <message>
        <source>Move | line to right and out of window to reveal full names.</source>
        <translation>Mueva la línea | a la derecha, fuera de la ventana, para ver los nombres completos.</translation>
    </message>
    <message>
        <source>Save Results As Text File</source>
        <translation>Guardar como archivo de texto</translation>
    </message>
    <message>
        <source>Save As Comma Delimited</source>
        <extracomment>Saves all the results on one line, separated by commas.</extracomment>
        <translation>Guardar separado por comas</translation>
    </message>
    <message>
        <source>Copy Results To Clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>Vaciar resultados</translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>What a screen reader calls the progress bar.</extracomment>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>How many sentences would you like to generate and put in results?</source>
        <translation>¿Cuántas frases desea generar y poner en los resultados?</translation>
    </message>
    <message>
        <source>Enter starts generating.</source>
        <translation>La tecla Intro empieza a generar.</translation>
    </message>
    <message>
        <source>Must be a numeric entry.</source>
        <translation>Debe introducir un número.</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>No se han añadido archivos.</translation>
    </message>
    <message>
        <source>These sentences could take up to %1 of memory, more than the %2 that this computer can give them now.<byte value="xd"/><byte value="xd"/>Ask for fewer sentences, or use word files with shorter lines.</source>
        <translation>Estas frases podrían ocupar hasta %1 de memoria, más de los %2 que este equipo les puede dar ahora.<byte value="xd"/><byte value="xd"/>Pida menos frases o use archivos de palabras con líneas más cortas.</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Escriba la extensión de los archivos que desea cargar:<byte value="xd"/><byte value="xd"/>(* para todos los archivos, txt para todos los archivos txt, doc para todos los archivos doc, etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Seleccione una carpeta:</translation>
    </message>
    <message>
        <source>The results could not be copied: the clipboard did not take them.<byte value="xd"/><byte value="xd"/>Another program may be holding the clipboard. Please try again.</source>
        <translation>No se pudieron copiar los resultados: el portapapeles no los aceptó.<byte value="xd"/><byte value="xd"/>Puede que otro programa esté usando el portapapeles. Vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Results have been copied to the clipboard.<byte value="xd"/><byte value="xd"/>Click a text area where you normally type and press Ctrl+V to paste the clipboard.</source>
        <translation>Los resultados se han copiado al portapapeles.<byte value="xd"/><byte value="xd"/>Haga clic en un área de texto donde suela escribir y pulse Ctrl+V para pegar el contenido del portapapeles.</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>¿Desea que este programa abra la carpeta donde se guardan estos archivos de ejemplo (para que pueda verlos antes de trabajar con ellos)?</translation>
    </message>
    <message>
        <source>The sample folder could not be opened: this desktop has no program to show folders.<byte value="xd"/>
<byte value="xd"/>
You can open it yourself in a file manager:<byte value="xd"/>
%1</source>
        <translation>No se pudo abrir la carpeta de ejemplos: este escritorio no tiene ningún programa para mostrar carpetas.<byte value="xd"/>
<byte value="xd"/>
Puede abrirla usted mismo en un gestor de archivos:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom goes on working with what the window shows, but changes made from now on are not kept after it closes.</source>
        <translation>No se puede guardar su configuración:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Wordloom sigue funcionando con lo que muestra la ventana, pero los cambios que haga a partir de ahora no se conservarán al cerrarla.</translation>
    </message>
    <message>
        <source>Your settings cannot be saved:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Another program holds the settings file. Wordloom saves your changes as soon as it lets go.</source>
        <translation>No se puede guardar su configuración:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Otro programa tiene bloqueado el archivo de configuración. Wordloom guardará sus cambios en cuanto lo libere.</translation>
    </message>
</context>
<context>
    <name>wl::HelpTexts</name>
    <message>
        <source>This software takes one word from each of the files listed.</source>
        <translation>Este programa toma una palabra de cada uno de los archivos de la lista.</translation>
    </message>
    <message>
        <source>a.txt contains</source>
        <translation>a.txt contiene</translation>
    </message>
    <message>
        <source>one</source>
        <extracomment>The lines of the example&apos;s word files, and below the sentences made of them: translate the words alike everywhere; &quot;5&quot; stays.</extracomment>
        <translation>uno</translation>
    </message>
    <message>
        <source>two</source>
        <translation>dos</translation>
    </message>
    <message>
        <source>three</source>
        <translation>tres</translation>
    </message>
    <message>
        <source>B.txt contains</source>
        <translation>B.txt contiene</translation>
    </message>
    <message>
        <source>four</source>
        <translation>cuatro</translation>
    </message>
    <message>
        <source>six</source>
        <translation>seis</translation>
    </message>
    <message>
        <source>If you have</source>
        <extracomment>Begins a sentence that goes on, after the file names, with &quot;loaded in the list then&quot;.</extracomment>
        <translation>Si tiene</translation>
    </message>
    <message>
        <source>loaded in the list then</source>
        <translation>cargados en la lista, entonces</translation>
    </message>
    <message>
        <source>one six</source>
        <translation>uno seis</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates</source>
        <translation>podría ser una frase que genera este programa</translation>
    </message>
    <message>
        <source>one two</source>
        <translation>uno dos</translation>
    </message>
    <message>
        <source>5 5 six</source>
        <translation>5 5 seis</translation>
    </message>
    <message>
        <source>could be one sentence that this software generates.</source>
        <translation>podría ser una frase que genera este programa.</translation>
    </message>
    <message>
        <source>This software works with text based files such as txt and csv, it does not work with doc and rtf files which are special file formats (that have more than just text inside).</source>
        <translation>Este programa funciona con archivos de texto como txt y csv; no funciona con archivos doc y rtf, que son formatos de archivo especiales (que contienen algo más que texto).</translation>
    </message>
</context>
<context>
    <name>wl::OverwriteQuestion</name>
    <message>
        <source>Are you sure you wish to overwrite %1 ?</source>
        <extracomment>%1 is the whole path of the file that exists already.</extracomment>
        <translation>¿Seguro que desea sobrescribir %1?</translation>
    </message>
</context>
<context>
    <name>wl::ResultsList</name>
    <message>
        <source>Result(s)</source>
        <translation>Resultado(s)</translation>
    </message>
</context>
<context>
    <name>wl::SaveDialog</name>
    <message>
        <source>Save</source>
        <extracomment>The title of the dialog that saves the results to a file.</extracomment>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <extracomment>A filter of the file dialog: the pattern in brackets stays as it is.</extracomment>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>wl::SourceList</name>
    <message>
        <source>Text File(s)</source>
        <translation>Archivo(s) de texto</translation>
    </message>
</context>
<context>
    <name>wl::Steps</name>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <extracomment>%1 is the support e-mail address.</extracomment>
        <translation>Envíe por correo electrónico una captura de pantalla de este mensaje a %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Error de la aplicación</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Desbordamiento</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>No coinciden los tipos</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Llamada a procedimiento o argumento no válidos</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>Interrupted</source>
        <translation>Interrumpido</translation>
    </message>
</context>
</TS>
