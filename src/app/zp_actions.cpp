/*
 * Holds the commands, menus and toolbars of the program as constant tables and gives read access
 * to them. Actions are described once, in kActions; menus and toolbars refer to them by name, so
 * one command can stand in several places with the same caption, key and icon. An item that is not
 * a plain action name is marked by its first character: "-" is a separator, "*" names another
 * entry of the menu table, and "#" names something that is neither. Nothing checks these names at
 * compile time, so renaming an action means changing its uses in the other two tables as well.
 */
#include "zp_actions.h"

#include <algorithm>

namespace {
// Record, stop and play come before the upper-case command: record and stop
// share Ctrl+Shift+R (only one of them is enabled at a time), so upper case
// carries no key of its own and is reached through the menu.
const TActionDef kActions[] = {
    // Datei
    {"acFileNew", "&Neu", "Ctrl+N", "", "Datei", "document-new", false},
    {"acFileOpen", "&Öffnen...", "Ctrl+O", "", "Datei", "document-open", false},
    {"acFileOpenFromUrl", "Öffnen von UR&L...", "", "", "Datei", "document-open-remote", false},
    {"acFileNewHex", "&Neu...", "Ctrl+Alt+N", "Eine neue Datei im Hex-Format beginnen", "Datei", "", false},
    {"acFileHexOpen", "&Öffnen...", "Ctrl+Alt+O",
     "Eine bestehende Datei zur Bearbeitung im Hexeditor öffnen", "Datei", "", false},
    {"acFileSave", "&Speichern", "Ctrl+S", "", "Datei", "document-save", false},
    {"acFileSaveAs", "Speichern &unter...", "Ctrl+Shift+S", "", "Datei", "document-save-as", false},
    {"acFileSaveAll", "&Alles speichern", "", "", "Datei", "document-save-all", false},
    {"acFileReload", "A&ktualisieren", "", "", "Datei", "document-revert", false},
    {"acFileClose", "S&chließen", "Ctrl+F4", "", "Datei", "document-close", false},
    {"acFileCloseAll", "Alle sc&hließen", "", "", "Datei", "", false},
    {"acFileFindFiles", "&In Dateien suchen", "Ctrl+Shift+F", "Dateien und/oder Text in Dateien suchen",
     "Datei", "system-search", false},
    {"acFileDiff", "Dateien ver&gleichen", "Ctrl+Shift+V",
     "Zwei Dateien vergleichen und die Unterschiede anzeigen", "Datei", "view-split-left-right", false},
    {"acFileNewFileManager", "Datei-Bro&wser", "Ctrl+Shift+D", "Öffnet einen neuen Datei-Browser", "Datei",
     "folder-open", false},
    {"acFileExportAsHTML", "Speichern im &HTML-Format...", "", "", "Datei", "", false},
    {"acFileExportAsRTF", "Speichern im &Rich Text Format (RTF)...", "", "", "Datei", "", false},
    {"acFileSendAsText", "Datei als &Nachricht versenden", "Ctrl+M",
     "Verschickt den Inhalt der aktuelle Datei über die MAPI-Schnittstelle", "Datei", "mail-send", false},
    {"acFileSendAsAttachment", "Datei als &Anhang versenden", "Ctrl+Shift+M",
     "Verschickt die aktuelle Datei als Anhang über die MAPI-Schnittstelle", "Datei", "mail-attachment", false},
    {"acFilePrint", "&Drucken...", "Ctrl+D", "Aktuelle Ansicht drucken", "Datei", "document-print", false},
    {"acFilePrintPreview", "Druck&vorschau...", "", "Druckvorschau der aktuellen Ansicht", "Datei",
     "document-print-preview", false},
    {"acFilePrintSettings", "Drucker &einrichten...", "", "Druckereigenschaften festlegen", "Datei", "", false},
    {"acFilePageSetup", "Seite ein&richten...", "", "Seitenränder für den Druck bestimmen", "Datei", "", false},
    {"acTerminate", "&Beenden", "", "", "Datei", "application-exit", false},
    {"acTabsClose", "S&chließen", "", "", "Tabs", "", false},

    // Makro
    {"acMacroRecord", "&Makro aufzeichnen", "Ctrl+Shift+R", "", "Makro", "media-record", false},
    {"acMacroStop", "Makroaufzeichnung &beenden", "Ctrl+Shift+R", "", "Makro", "media-playback-stop", false},
    {"acMacroPlay", "Makro &ausführen", "Ctrl+Shift+P", "", "Makro", "media-playback-start", false},

    // Bearbeiten
    {"acEditUndo", "&Rückgängig", "Alt+Backspace", "", "Bearbeiten", "edit-undo", false},
    {"acEditRedo", "&Wiederholen", "", "", "Bearbeiten", "edit-redo", false},
    {"acEditCut", "&Ausschneiden", "Ctrl+X", "", "Bearbeiten", "edit-cut", false},
    {"acEditCopy", "&Kopieren", "Ctrl+C", "", "Bearbeiten", "edit-copy", false},
    {"acEditPaste", "&Einfügen", "Ctrl+V", "", "Bearbeiten", "edit-paste", false},
    {"acEditSelectAll", "Alles &markieren", "Ctrl+A", "", "Bearbeiten", "edit-select-all", false},
    {"acEditCopyAsHTML", "Kopieren im &HTML-Format", "",
     "Gesamten oder markierten Text im HTML-Format in die Zwischenablage kopieren", "Bearbeiten", "", false},
    {"acEditCopyAsRTF", "Kopieren im &RTF-Format", "",
     "Gesamten oder markierten Text im Rich-Text-Format in die Zwischenablage kopieren", "Bearbeiten", "", false},
    {"acEditCopyAsHTMLText", "Kopieren als H&TML-formatierter Text", "",
     "Kopiert alles bzw. den aktuell markierten Bereich als HTML-Quelltext in die Zwischenablage", "Bearbeiten",
     "", false},
    {"acEditCopyAsRTFText", "Kopieren als RT&F-formatierter Text", "",
     "Kopiert alles bzw. den aktuell markierten Bereich als RTF-Quelltext in die Zwischenablage", "Bearbeiten",
     "", false},
    {"acEditSelectionNormal", "&Normale Auswahl", "", "", "Bearbeiten", "", true},
    {"acEditSelectionColumn", "&Spaltenauswahl", "", "", "Bearbeiten", "", true},
    {"acEditSortLines", "&Zeilenweise sortieren...", "", "", "Bearbeiten", "view-sort-ascending", false},
    {"acEditInsertGUID", "&GUID einfügen", "Ctrl+Shift+G", "", "Bearbeiten", "", false},

    // Suchen
    {"acEditFind", "&Suchen...", "Ctrl+F", "", "Suchen", "edit-find", false},
    {"acEditReplace", "Erse&tzen...", "Ctrl+R", "", "Suchen", "edit-find-replace", false},
    {"acEditFindAgain", "S&uche wiederholen", "F3", "", "Suchen", "go-down-search", false},
    {"acEditFindBackwards", "Suche &rückwärts wiederholen", "Shift+F3", "", "Suchen", "go-up-search", false},
    {"acEditFindWord", "Aktuelles &Wort suchen", "Ctrl+F3", "", "Suchen", "", false},
    {"acEditFindWordBackwards", "Aktuelles W&ort rückwärts suchen", "Ctrl+Shift+F3", "", "Suchen", "", false},
    {"acEditFindExtendedDown", "S&uche wiederholen", "", "", "Suchen", "go-down-search", false},
    {"acEditFindExtendedUp", "Suche &rückwärts wiederholen", "", "", "Suchen", "go-up-search", false},
    {"acEditFindExtendedClear", "Suchergebnis löschen", "", "", "Suchen", "edit-clear-list", false},
    {"acEditGoto", "&Gehe zu...", "Ctrl+G", "", "Suchen", "go-jump", false},
    {"acGotoBookmark0", "Lesezeichen &0", "Ctrl+0", "", "Suchen", "", false},
    {"acGotoBookmark1", "Lesezeichen &1", "Ctrl+1", "", "Suchen", "", false},
    {"acGotoBookmark2", "Lesezeichen &2", "Ctrl+2", "", "Suchen", "", false},
    {"acGotoBookmark3", "Lesezeichen &3", "Ctrl+3", "", "Suchen", "", false},
    {"acGotoBookmark4", "Lesezeichen &4", "Ctrl+4", "", "Suchen", "", false},
    {"acGotoBookmark5", "Lesezeichen &5", "Ctrl+5", "", "Suchen", "", false},
    {"acGotoBookmark6", "Lesezeichen &6", "Ctrl+6", "", "Suchen", "", false},
    {"acGotoBookmark7", "Lesezeichen &7", "Ctrl+7", "", "Suchen", "", false},
    {"acGotoBookmark8", "Lesezeichen &8", "Ctrl+8", "", "Suchen", "", false},
    {"acGotoBookmark9", "Lesezeichen &9", "Ctrl+9", "", "Suchen", "", false},
    {"acSetBookmark0", "Lesezeichen &0", "Ctrl+Shift+0", "", "Suchen", "", false},
    {"acSetBookmark1", "Lesezeichen &1", "Ctrl+Shift+1", "", "Suchen", "", false},
    {"acSetBookmark2", "Lesezeichen &2", "Ctrl+Shift+2", "", "Suchen", "", false},
    {"acSetBookmark3", "Lesezeichen &3", "Ctrl+Shift+3", "", "Suchen", "", false},
    {"acSetBookmark4", "Lesezeichen &4", "Ctrl+Shift+4", "", "Suchen", "", false},
    {"acSetBookmark5", "Lesezeichen &5", "Ctrl+Shift+5", "", "Suchen", "", false},
    {"acSetBookmark6", "Lesezeichen &6", "Ctrl+Shift+6", "", "Suchen", "", false},
    {"acSetBookmark7", "Lesezeichen &7", "Ctrl+Shift+7", "", "Suchen", "", false},
    {"acSetBookmark8", "Lesezeichen &8", "Ctrl+Shift+8", "", "Suchen", "", false},
    {"acSetBookmark9", "Lesezeichen &9", "Ctrl+Shift+9", "", "Suchen", "", false},

    // Ansicht
    {"acViewFileManager", "&Dateimanager", "F7", "", "Ansicht", "view-file-columns", true},
    {"acViewMultiPanel", "&Multipanel", "F6", "", "Ansicht", "view-split-top-bottom", true},
    {"acViewExpandFilemanager", "Dateimanager expandieren/reduzieren", "Shift+F7", "", "Ansicht",
     "arrow-right-double", false},
    {"acViewExpandMultipanel", "Multipanel expandieren/reduzieren", "Shift+F6", "", "Ansicht", "arrow-up-double",
     false},
    {"acViewSetFilemanagerMinWidth", "Aktuelle Breite als neue Minimumbreite festlegen", "", "", "Ansicht", "",
     false},
    {"acViewSetFilemanagerMaxWidth", "Aktuelle Breite als neue Maximumbreite festlegen", "", "", "Ansicht", "",
     false},
    {"acViewRestoreFilemanagerWidths", "Minimum-/Maximum-Breite auf Standardwerte zurücksetzen", "", "",
     "Ansicht", "", false},
    {"acViewSetMultipanelMinHeight", "Aktuelle Höhe als neue Minimumhöhe festlegen", "", "", "Ansicht", "",
     false},
    {"acViewSetMultipanelMaxHeight", "Aktuelle Höhe als neue Maximumhöhe festlegen", "", "", "Ansicht", "",
     false},
    {"acViewRestoreMultipanelHeights", "Minimum-/Maximum-Höhe auf Standardwerte zurücksetzen", "", "",
     "Ansicht", "", false},
    {"acViewHex", "He&xeditor", "Ctrl+Shift+X", "Hexeditor ein-/ausschalten", "Ansicht", "format-text-code",
     true},
    {"acViewWordWrap", "&Zeilenumbruch", "Ctrl+W", "", "Ansicht", "text-wrap", true},
    {"acViewSaveSession", "Sit&zung speichern...", "", "", "Ansicht", "", false},
    {"acViewLoadSession", "Sitzung &wiederherstellen...", "", "", "Ansicht", "", false},
    {"acViewRefresh", "&Aktualisieren", "F5", "", "Ansicht", "view-refresh", false},
    {"acViewSyncManager", "Dateimanager s&ynchronisieren", "", "", "Ansicht", "", false},
    {"acViewFocusFilemanager", "Fokus auf &Dateimanager", "F12", "", "Ansicht", "", false},
    {"acViewFocusEditor", "Fokus auf &Editor", "F11", "", "Ansicht", "", false},
    {"acViewShowWhitespace", "&Leerzeichen anzeigen", "", "Leerzeichen und Tabulatoren sichtbar machen", "Ansicht",
     "", true},
    {"acViewShowLineEnds", "Zeilen&enden anzeigen", "", "Zeilenumbrüche sichtbar machen", "Ansicht", "", true},
    {"acViewZoomIn", "&Vergrößern", "Ctrl++", "Schrift des aktuellen Editors vergrößern", "Ansicht", "zoom-in",
     false},
    {"acViewZoomOut", "Ver&kleinern", "Ctrl+-", "Schrift des aktuellen Editors verkleinern", "Ansicht", "zoom-out",
     false},
    {"acViewZoomReset", "&Originalgröße", "", "Schrift des aktuellen Editors in der eingestellten Größe zeigen",
     "Ansicht", "zoom-original", false},
    {"acViewFoldAll", "Alle einkla&ppen", "", "Alle Blöcke des aktuellen Editors einklappen", "Ansicht", "", false},
    {"acViewUnfoldAll", "Alle a&usklappen", "", "Alle Blöcke des aktuellen Editors ausklappen", "Ansicht", "",
     false},

    // Format
    {"acFormatDos", "&DOS/Windows (CR+LF)", "", "", "Format", "", true},
    {"acFormatUnix", "Uni&x/Linux (LF)", "", "", "Format", "", true},
    {"acFormatMac", "Ma&c OS (CR)", "", "", "Format", "", true},
    {"acFormatOem", "&OEM", "Shift+F8", "OEM-Zeichensatz ein-/ausschalten", "Format", "", true},
    {"acFormatConvertToOem", "ANSI nach &OEM", "",
     "Konvertiert den markierten Text vom ANSI- (Windows-) Format in das OEM- (DOS-) Format", "Format", "", false},
    {"acFormatConvertToAnsi", "OEM nach &ANSI", "",
     "Konvertiert den markierten Text vom OEM- (DOS-) Format in das ANSI- (Windows-) Format", "Format", "", false},
    {"acFormatUppercase", "&Großbuchstaben", "", "Konvertiert den ausgewählten Text in Großbuchstaben", "Format",
     "format-text-uppercase", false},
    {"acFormatLowercase", "&Kleinbuchstaben", "Ctrl+Shift+K", "Konvertiert den ausgewählten Text in Kleinbuchstaben",
     "Format", "format-text-lowercase", false},
    {"acFormatConvertToHTML", "ANSI nach &HTML", "",
     "Konvertiert die Sonderzeichen des markierten Textes vom ANSI-Format in das HTML-Format", "Format", "", false},
    {"acFormatConvertHTMLToAnsi", "H&TML nach ANSI", "",
     "Konvertiert die Sonderzeichen des markierten Textes vom HTML- in das ANSI-Format", "Format", "", false},
    {"acFormatIndent", "&Einrücken", "Ctrl+Shift+I", "Rückt den markierten Text ein", "Format",
     "format-indent-more", false},
    {"acFormatUndent", "&Ausrücken", "Ctrl+Shift+U", "Rückt den markierten Text aus", "Format",
     "format-indent-less", false},
    {"acFormatToggleComment", "&Zeile(n) auskommentieren/einkommentieren", "Ctrl+Shift+C",
     "Setzt oder entfernt die Kommentarzeichen der markierten Zeilen", "Format", "", false},

    // Projekt
    {"acProjectNew", "&Neues Projekt...", "", "Ein neues Projekt beginnen", "Projekt", "folder-new", false},
    {"acProjectOpen", "Projekt &öffnen...", "", "Ein bestehendes Projekt öffnen", "Projekt", "project-open", false},
    {"acProjectSave", "Projekt &speichern", "", "Die Eigenschaften des Projektes speichern", "Projekt",
     "document-save", false},
    {"acProjectSaveAs", "Projekt speichern &unter...", "", "Das Projekt unter anderem Namen speichern", "Projekt",
     "document-save-as", false},
    {"acProjectClose", "Projekt s&chließen", "", "Das aktuelle Projekt schließen", "Projekt", "project-development-close", false},
    {"acProjectProperties", "Projekt-&Eigenschaften...", "", "Die Eigenschaften des Projektes bearbeiten",
     "Projekt", "document-properties", false},
    {"acProjectSyncFilemanager", "Projekt&verzeichnis im Dateimanager öffnen", "",
     "Das Hauptverzeichnis des Projektes im Dateimanager öffnen", "Projekt", "", false},
    {"acProjectSyncFileBrowser", "Projektverzeichnis im Datei-&Browser öffnen", "",
     "Das Hauptverzeichnis des Projektes im Datei-Browser öffnen", "Projekt", "", false},
    {"acProjectAddFiles", "Dateien &hinzufügen", "", "Bestehende Dateien dem Projekt hinzufügen", "Projekt",
     "list-add", false},
    {"acProjectRemoveFiles", "Dateien &entfernen", "", "Dateien aus dem Projekt entfernen", "Projekt",
     "list-remove", false},
    {"acProjectOpenFile", "&Öffnen", "", "Gewählte Datei öffnen", "Projekt", "", false},

    // Tools
    {"acToolsSelect", "&Auswahl", "Ctrl+T", "", "Tools", "", false},
    {"acToolsRun", "&Starten", "", "Startet das markierte Werkzeug", "Tools", "system-run", false},
    {"acToolsCompile", "&Compilieren", "F9", "Ruft den für die aktuelle Datei eingetragenen Compiler auf.", "Tools",
     "run-build", false},
    {"acToolsAdd", "&Hinzufügen", "", "Fügt ein neues Werkzeug ein", "Tools", "list-add", false},
    {"acToolsEdit", "&Bearbeiten", "", "Die Eigenschaften des markierten Werkzeuges bearbeiten", "Tools",
     "document-edit", false},
    {"acToolsDelete", "&Löschen", "", "Löscht das markierte Werkzeug", "Tools", "list-remove", false},
    {"acToolsUp", "Nach &oben", "", "Verschiebt das Werkzeug in der Liste nach oben", "Tools", "go-up", false},
    {"acToolsDown", "Nach &unten", "", "Verschiebt das Werkzeug in der Liste nach unten", "Tools", "go-down",
     false},

    // Extras
    {"acScriptExecute", "Skript &ausführen", "Ctrl+Shift+F9",
     "Führt das Skript des Skript-Editors mit dem Inhalt das aktiven Editors aus.", "Extras", "system-run", false},
    {"acScriptNew", "&Neues Skript beginnen", "", "", "Extras", "document-new", false},
    {"acScriptOpen", "Skript &öffnen", "", "", "Extras", "document-open", false},
    {"acScriptSave", "Skript &speichern", "", "", "Extras", "document-save", false},
    {"acExtrasOptions", "&Einstellungen...", "", "Programmeinstellungen bearbeiten", "Extras", "configure", false},

    // Hilfe
    {"acHelpHomepage", "zevrin-&Homepage...", "", "Öffnet die zevrin-Homepage", "Hilfe", "globe", false},
    {"acHelpUpdateCheck", "Nach Programm&updates suchen...", "",
     "Startet Ihren Internet-Browser und prüft ob Programm-Updates verfügbar sind", "Hilfe", "update-none", false},
    {"acHelpAbout", "&Info...", "", "Programminformationen anzeigen", "Hilfe", "help-about", false},
    // The icon theme spells the name so.
    {"acHelpShortcuts", "&Tastenkürzel...", "", "Alle Befehle mit ihren Tastenkürzeln anzeigen", "Hilfe",
     "help-keybord-shortcuts", false},

    // Druckvorschau
    {"acPreviewZoomActual", "&Aktuelle Größe", "", "Aktuelle Größe (100%)", "Druckvorschau", "zoom-original", true},
    {"acPreviewZoomWholePage", "&Ganze Seite", "", "Ganze Seite anzeigen", "Druckvorschau", "zoom-fit-page", true},
    {"acPreviewZoomPageWidth", "&Seitenbreite", "", "Gesamte Seitenbreite anzeigen", "Druckvorschau",
     "zoom-fit-width", true},
    {"acPreviewFirstPage", "&Erste Seite", "", "Zur ersten Seite gehen", "Druckvorschau", "go-first", false},
    {"acPreviewPrevPage", "&Vorige Seite", "", "Zur vorigen Seite gehen", "Druckvorschau", "go-previous", false},
    {"acPreviewNextPage", "&Nächste Seite", "", "Zur nächsten Seite gehen", "Druckvorschau", "go-next", false},
    {"acPreviewLastPage", "&Letzte Seite", "", "Zur letzten Seite gehen", "Druckvorschau", "go-last", false},

    // Mitteilungen
    {"acMessagesClear", "&Alles löschen", "", "Entfernt alle Mitteilungen aus der Liste", "Mitteilungen",
     "edit-clear-list", false},
    {"acMessagesSaveToFile", "In Datei &speichern...", "", "Speichert die Meldungen in einer Datei",
     "Mitteilungen", "document-save", false},
    {"acMessagesCopyInNewTab", "In neuen Editor &kopieren", "",
     "Kopiert den Inhalt der Mitteilungsliste in eine neue Editor-Lasche", "Mitteilungen", "edit-copy", false},

    // Zwischenablage
    {"acClipboardPaste", "&Einfügen", "", "Fügt die aktuell markierten Daten in den aktuellen Editor ein",
     "Zwischenablage", "edit-paste", false},
    {"acClipboardClear", "Einträge &löschen", "", "Entfernt alle Einträge aus der Liste", "Zwischenablage",
     "edit-clear-list", false},
    {"acClipboardSave", "In Datei &speichern...", "",
     "Speichert die Aufzeichnungsliste der Zwischenablage in einer Datei", "Zwischenablage", "document-save", false},

    // Verzeichnisse
    {"acFavFoldersAdd", "Hinzufügen", "", "Ein neues Verzeichnis einfügen", "Verzeichnisse", "list-add", false},
    {"acFavFoldersEdit", "Bearbeiten", "", "Die Eigenschaften des markierten Verzeichnisfavoriten bearbeiten",
     "Verzeichnisse", "document-edit", false},
    {"acFavFoldersDelete", "Entfernen", "", "Das markierte Verzeichnis löschen", "Verzeichnisse", "list-remove",
     false},
    {"acFavFoldersOpen", "Öffnen", "", "Eine Datei aus diesem Verzeichnis öffnen", "Verzeichnisse",
     "document-open", false},
    {"acFavFoldersGoto", "Gehe zu", "", "Im Dateimanager zu diesem Verzeichnis gehen", "Verzeichnisse", "go-jump",
     false},
    {"acFavFoldersBrowse", "Datei-Browser", "", "Öffnet diesen Favorit im Datei-Browser", "Verzeichnisse",
     "folder-open", false},
    {"acFavFoldersSearch", "Suchen", "", "In diesem Verzeichnis suchen", "Verzeichnisse", "system-search", false},
    {"acFavFoldersMoveUp", "Nach oben", "", "Nach oben verschieben", "Verzeichnisse", "go-up", false},
    {"acFavFoldersMoveDown", "Nach unten", "", "Nach unten verschieben", "Verzeichnisse", "go-down", false},

    // Dateien
    {"acFavFilesAdd", "Hinzufügen", "", "Einen neue Dateifavoriten einfügen", "Dateien", "list-add", false},
    {"acFavFilesDelete", "Entfernen", "", "Markierten Dateifavoriten entfernen", "Dateien", "list-remove", false},
    {"acFavFilesOpen", "Öffnen", "", "Die markierte Datei öffnen", "Dateien", "document-open", false},
    {"acFavFilesMoveUp", "Nach oben", "", "Nach oben verschieben", "Dateien", "go-up", false},
    {"acFavFilesMoveDown", "Nach unten", "", "Nach unten verschieben", "Dateien", "go-down", false},
};

// The separator item shared by the menu and toolbar tables. It cannot be mistaken for a command,
// because the action names begin with "ac", and FindActionDef returns nullptr for it, so code that
// walks an item list has to test for it before looking up an action. In the lists below it stands
// only between two other items, never first, last or twice in a row; a new group should keep to
// that, since no code here drops a surplus separator.
const char *const kSep = "-";
} // namespace

// Gives the whole action table in its written order, which keeps the entries of one category
// together. This is the only complete list of commands: acViewFocusEditor with its key F11, or
// acMessagesClear, appears in no menu and no toolbar of the tables below, so code that collected
// commands or keys by walking the menus would not meet them. A key is not unique either, as
// Ctrl+Shift+R belongs to two entries, so a map from key to action needs room for both.
std::span<const TActionDef> ActionTable()
{
    // The array converts to a span that carries its length, so a new entry is counted without any
    // constant to adjust. The span owns nothing and copies nothing; it stays valid because
    // kActions has static storage and lives as long as the program.
    return kActions;
}

// Looks up one action by its exact name, including letter case: "acFileNew" is found, "acfilenew"
// is not. The markers of the menu and toolbar lists are not stripped, so "*miFileHex",
// "#cbHighlighters" and "-" all give nullptr, and so does an empty name. The caller has to check
// for nullptr before it uses the result. The pointer leads into kActions itself, so it must not be
// deleted, may be kept for the whole run, and is the same for repeated calls with one name.
const TActionDef *FindActionDef(const QString &name)
{
    // A linear scan from the start of the table, which costs one string comparison for each entry
    // passed; a caller that needs many lookups in a hot path should keep the pointers. The first
    // match wins, so a second entry with a name already in use would never be found here, though
    // it would still appear in ActionTable. The names are plain ASCII, so comparing them as
    // Latin-1 is exact. Captions and hints contain umlauts, and the same treatment would garble
    // them where the source is encoded as UTF-8.
    const auto it = std::find_if(std::begin(kActions), std::end(kActions),
                                 [&](const TActionDef &d) { return name == QLatin1String(d.name); });
    // The end iterator means that no entry matched and must not be dereferenced, so it is turned
    // into nullptr. Otherwise &* makes a plain pointer to the array element, not to a copy.
    return it == std::end(kActions) ? nullptr : &*it;
}

// Gives all menus in one flat list: first the entries of the menu bar, then the submenus, last the
// context menu pmEditor. Nesting is expressed by name alone. The item "*miFileHex" in miFile, for
// example, stands for the entry "miFileHex" further down, whose items are acFileNewHex and
// acFileHexOpen. Whoever builds the menus therefore has to resolve a "*" item by searching this
// list for the name without the star. Each starred name used here has its entry, and a new one
// needs an entry too.
const std::vector<TMenuDef> &MenuTable()
{
    // Built on the first call and kept from then on; the language guarantees that this happens
    // once, even with several threads. A static inside the function is also ready when another
    // static object asks for it during start-up, which a vector at namespace level would not
    // ensure. The order of entries matters: TopLevelMenuCount describes a prefix of this list.
    // miFileHistory, miProjectHistory, miToolbars and miTheme have empty item lists, so an empty
    // list is a valid entry and no sign of an error. pmEditor has an empty caption, and no item
    // refers to it with a star.
    static const std::vector<TMenuDef> menus = {
        {"miFile", "&Datei",
         {"acFileNew", "acFileOpen", "*miFileHistory", "acFileOpenFromUrl", "*miFileHex", kSep, "acFileSave",
          "acFileSaveAs", "acFileSaveAll", "acFileReload", kSep, "acFileClose", "acFileCloseAll", kSep,
          "acFileFindFiles", "acFileDiff", "acFileNewFileManager", kSep, "*miFileExport", "*miFileSend", kSep,
          "acFilePrint", "acFilePrintPreview", "acFilePrintSettings", "acFilePageSetup", kSep, "acTerminate"}},
        {"miEdit", "&Bearbeiten",
         {"acEditUndo", "acEditRedo", kSep, "acEditCut", "acEditCopy", "acEditPaste", "*miEditCopyExtended", kSep,
          "acEditSelectAll", "acEditSelectionNormal", "acEditSelectionColumn", kSep, "acEditSortLines",
          "acEditInsertGUID"}},
        {"miSearch", "&Suchen",
         {"acEditFind", "acEditReplace", kSep, "acEditFindAgain", "acEditFindBackwards", "acEditFindWord",
          "acEditFindWordBackwards", kSep, "acEditGoto", kSep, "*miGotoBookmark", "*miSetBookmark"}},
        {"miView", "&Ansicht",
         {"*miViewFileManager", "*miViewMultiPanel", "*miToolbars", "*miTheme", kSep, "acViewHex",
          "acViewWordWrap", "acViewShowWhitespace", "acViewShowLineEnds", kSep, "acViewZoomIn", "acViewZoomOut",
          "acViewZoomReset", kSep, "acViewFoldAll", "acViewUnfoldAll", kSep, "acViewSaveSession", "acViewLoadSession", kSep, "acViewRefresh"}},
        {"miFormat", "&Format",
         {"acFormatDos", "acFormatUnix", "acFormatMac", kSep, "acFormatOem", kSep, "acFormatUppercase",
          "acFormatLowercase", kSep, "acFormatConvertToOem", "acFormatConvertToAnsi", "acFormatConvertToHTML",
          "acFormatConvertHTMLToAnsi", kSep, "acFormatIndent", "acFormatUndent",
          "acFormatToggleComment"}},
        {"miProject", "&Projekt",
         {"acProjectNew", "acProjectOpen", "*miProjectHistory", "acProjectSave", "acProjectSaveAs",
          "acProjectClose", kSep, "acProjectAddFiles", "acProjectRemoveFiles", "acProjectOpenFile", kSep,
          "acProjectSyncFilemanager", "acProjectSyncFileBrowser", kSep, "acProjectProperties"}},
        {"miTools", "&Tools",
         {"acToolsSelect", "acToolsRun", "acToolsCompile", kSep, "acToolsAdd", "acToolsEdit", "acToolsDelete", kSep,
          "acToolsUp", "acToolsDown"}},
        {"miExtras", "E&xtras",
         {"acMacroRecord", "acMacroStop", "acMacroPlay", kSep, "acScriptExecute", "acScriptNew", "acScriptOpen",
          "acScriptSave", kSep, "acExtrasOptions"}},
        {"miHelp", "&Hilfe", {"acHelpShortcuts", kSep, "acHelpHomepage", "acHelpUpdateCheck", kSep, "acHelpAbout"}},

        // Submenus.
        {"miFileHistory", "Datei neu ö&ffnen", {}},
        {"miFileHex", "He&x-Editor", {"acFileNewHex", "acFileHexOpen"}},
        {"miFileExport", "&Exportieren", {"acFileExportAsHTML", "acFileExportAsRTF"}},
        {"miFileSend", "Sen&den", {"acFileSendAsText", "acFileSendAsAttachment"}},
        {"miEditCopyExtended", "Erwe&itertes Kopieren",
         {"acEditCopyAsHTML", "acEditCopyAsRTF", "acEditCopyAsHTMLText", "acEditCopyAsRTFText"}},
        {"miGotoBookmark", "&Lesezeichen aktivieren",
         {"acGotoBookmark0", "acGotoBookmark1", "acGotoBookmark2", "acGotoBookmark3", "acGotoBookmark4",
          "acGotoBookmark5", "acGotoBookmark6", "acGotoBookmark7", "acGotoBookmark8", "acGotoBookmark9"}},
        {"miSetBookmark", "Lesezeichen set&zen",
         {"acSetBookmark0", "acSetBookmark1", "acSetBookmark2", "acSetBookmark3", "acSetBookmark4",
          "acSetBookmark5", "acSetBookmark6", "acSetBookmark7", "acSetBookmark8", "acSetBookmark9"}},
        {"miViewFileManager", "&Dateimanager",
         {"acViewFileManager", kSep, "acViewExpandFilemanager", "acViewSetFilemanagerMinWidth",
          "acViewSetFilemanagerMaxWidth", "acViewRestoreFilemanagerWidths"}},
        {"miViewMultiPanel", "&Multipanel",
         {"acViewMultiPanel", kSep, "acViewExpandMultipanel", "acViewSetMultipanelMinHeight",
          "acViewSetMultipanelMaxHeight", "acViewRestoreMultipanelHeights"}},
        {"miToolbars", "&Symbolleisten", {}},
        {"miTheme", "&Thema", {}},
        {"miProjectHistory", "Projekt neu ö&ffnen", {}},
        // The context menu of every text editor.
        {"pmEditor", "",
         {"acEditUndo", "acEditRedo", kSep, "acEditCut", "acEditCopy", "acEditPaste", kSep, "acEditSelectAll",
          kSep, "acEditSortLines", "acFormatIndent", "acFormatUndent"}},
    };
    // Returned by reference, so callers share one list and may keep pointers to its entries while
    // the program runs. The const keeps them from changing it; items that exist only at run time
    // have to go into the menus built from the table, not into the table.
    return menus;
}

// Tells how many entries at the front of MenuTable belong to the menu bar. Indexes 0 to 8, miFile
// to miHelp, are top-level menus; index 9, miFileHistory, is the first submenu. The table marks
// this boundary only by a comment, and an entry has no field for it, so code that fills the menu
// bar depends on this number.
int TopLevelMenuCount()
{
    // Written by hand and not derived from the table, so it has to change together with it. A
    // tenth top-level menu must be inserted before miFileHistory and the number raised to 10. With
    // the number left at 9, a menu added behind miHelp would be taken for a submenu, and one added
    // further forward would push miHelp out of the bar. Raising the number without adding a menu
    // would turn miFileHistory into a top-level menu. New submenus go behind the boundary and
    // leave the number alone.
    return 9;
}

// Gives the toolbars with their items, in the same notation as the menus but with one more kind of
// item: "#" in front of a name that is not an action, such as "#cbHighlighters" in the syntax
// highlighter bar. FindActionDef knows no such name, so the builder of a toolbar has to recognise
// the mark and supply the object itself. The prefix after the mark says nothing about the table:
// "#tbEditGoto" is an item of tbFindToolbar, not a toolbar listed here. No toolbar uses a "*"
// item.
const std::vector<TToolbarDef> &ToolbarTable()
{
    // Built once on first use, like the menu table. The category of an action does not decide
    // where it may stand: tbProjectToolbar ends with acToolsCompile from "Tools", and tbPreviewBar
    // mixes acFileClose and acFilePrint with the preview actions. An action listed here usually
    // has a menu item too, but the preview actions occur in no menu, so removing them from
    // tbPreviewBar would take away their only place in these tables. The "&" in "Suchen &
    // ersetzen" is meant as a character, whereas in menu captions it marks the access key; Qt
    // needs it doubled wherever it treats a text as a menu caption.
    static const std::vector<TToolbarDef> toolbars = {
        {"tbFileToolbar", "Standard",
         {"acFileNew", "acFileOpen", "acFileSave", "acFileSaveAll", kSep, "acFilePrint", "acFilePrintPreview", kSep,
          "acEditCut", "acEditCopy", "acEditPaste", kSep, "acEditUndo", "acEditRedo", kSep, "acViewFileManager",
          "acViewMultiPanel", "acViewHex", "acViewWordWrap"}},
        {"tbFindToolbar", "Suchen & ersetzen",
         {"acEditFind", "acEditReplace", "acEditFindAgain", "acEditFindBackwards", kSep, "#eiEditGoto",
          "#tbEditGoto"}},
        {"tbPreviewBar", "Druckvorschau",
         {"acFileClose", "acFilePrint", kSep, "acPreviewZoomActual", "acPreviewZoomWholePage",
          "acPreviewZoomPageWidth", kSep, "acPreviewFirstPage", "acPreviewPrevPage", "acPreviewNextPage",
          "acPreviewLastPage"}},
        {"tbHighlighterToolbar", "Syntaxhighlighter", {"#cbHighlighters"}},
        {"tbMacroToolbar", "Makrorecorder",
         {"acMacroRecord", "acMacroStop", "acMacroPlay", kSep, "acScriptExecute", "acScriptNew", "acScriptOpen",
          "acScriptSave"}},
        {"tbProjectToolbar", "Projekt",
         {"acProjectNew", "acProjectOpen", "acProjectSave", "acProjectClose", kSep, "acProjectAddFiles",
          "acProjectRemoveFiles", kSep, "acProjectProperties", "acToolsCompile"}},
    };
    // The reference stays valid for the rest of the run, and its order is the order written above.
    // Callers that need a toolbar by name have to search for it, as there is no lookup function
    // like the one for actions.
    return toolbars;
}
