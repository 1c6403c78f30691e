# The German texts of the program, by English source text. translations/fill-ts.py writes them
# into corvidel_de.ts after lupdate has added new sources. Accelerators (&) are chosen to be
# unique within each window; OVERRIDES gives a context its own wording where that needs it.

TABLE = {
    # Command-line help of the station and the scheduler
    "Corvidel scheduler service: answers the scheduler query and delivers scheduled messages.":
        "Corvidel-Zeitplandienst: beantwortet die Anfrage nach dem Zeitplaner und stellt geplante Nachrichten zu.",
    "Use this local Corvidel.ini.": "Diese lokale Corvidel.ini verwenden.",
    "file": "Datei",
    "Print the deliveries due in the next HOURS (24 unless given) and exit.":
        "Die in den nächsten STUNDEN (ohne Angabe 24) fälligen Zustellungen ausgeben und beenden.",
    "After a restart, still deliver what fell due up to this many minutes ago (10).":
        "Nach einem Neustart noch zustellen, was bis vor so vielen Minuten fällig wurde (10).",
    "minutes": "Minuten",
    "For tests: run the service's clock this many seconds ahead (negative: behind).":
        "Für Tests: die Uhr des Dienstes so viele Sekunden vorgehen lassen (negativ: nachgehen).",
    "seconds": "Sekunden",
    "hours": "stunden",
    "With --list: how many hours ahead.": "Mit --list: wie viele Stunden im Voraus.",
    "[HOURS]": "[STUNDEN]",
    "Use this local Corvidel.ini and look nowhere else.":
        "Diese lokale Corvidel.ini verwenden und nirgends sonst suchen.",
    "Show no dialogs: write their texts to standard error and take their first button.":
        "Keine Dialoge zeigen: ihre Texte auf die Standardfehlerausgabe schreiben und ihre erste Schaltfläche wählen.",
    "Make this user's signing key for control commands and print the line that stations add to their trusted-keys file.":
        "Den Signaturschlüssel dieses Benutzers für Steuerbefehle erzeugen und die Zeile ausgeben, die Stationen in "
        "ihre Datei der vertrauenswürdigen Schlüssel aufnehmen.",
    "With --new-signing-key: replace an existing key.": "Mit --new-signing-key: einen vorhandenen Schlüssel ersetzen.",
    "Print the trusted-keys line of this user's signing key.":
        "Die Zeile für vertrauenswürdige Schlüssel zum Signaturschlüssel dieses Benutzers ausgeben.",
    "Corvidel LAN messaging station.": "Corvidel-Station für Nachrichten im lokalen Netz.",
    # The relay's command line and --check
    "Corvidel relay: carries the datagrams of this subnet to other subnets and offices through an MQTT broker, and theirs to this one.":
        "Corvidel-Relais: trägt die Datagramme dieses Teilnetzes über einen MQTT-Broker zu anderen Teilnetzen und "
        "Standorten und deren Datagramme hierher.",
    "Read the broker's login and certificates from this file.":
        "Anmeldung und Zertifikate für den Broker aus dieser Datei lesen.",
    "Allow a plain-text connection to a broker outside this machine.":
        "Eine unverschlüsselte Verbindung zu einem Broker außerhalb dieses Rechners erlauben.",
    "Connect, subscribe, publish a probe, say what works and exit.":
        "Verbinden, abonnieren, eine Probe veröffentlichen, sagen, was funktioniert, und beenden.",
    "For tests: the first delay before connecting again, in milliseconds (1000).":
        "Für Tests: die erste Wartezeit vor einem neuen Verbindungsversuch, in Millisekunden (1000).",
    "ms": "ms",
    "Settings: %1": "Einstellungen: %1",
    "Settings: site \"%1\", broker %2 (%3), message files %4.":
        "Einstellungen: Standort „%1“, Broker %2 (%3), Nachrichtendateien %4.",
    "TLS": "TLS",
    "plain text": "unverschlüsselt",
    "carried": "werden mitgenommen",
    "not carried": "werden nicht mitgenommen",
    "UDP port %1: can listen.": "UDP-Port %1: Empfang möglich.",
    "UDP port %1: cannot listen.": "UDP-Port %1: kein Empfang möglich.",
    "The probe did not come back within 10 seconds: check the broker's ACL for this user.":
        "Die Probe kam nicht binnen 10 Sekunden zurück: die Zugriffsliste des Brokers für diesen Benutzer prüfen.",
    "No connection within 10 seconds.": "Keine Verbindung binnen 10 Sekunden.",
    "Connecting: %1": "Verbinden: %1",
    "Connected to %1:%2 as %3.": "Mit %1:%2 als %3 verbunden.",
    "Subscribed to %1.": "%1 abonniert.",
    "Probe published and received: the relay can work.":
        "Probe veröffentlicht und empfangen: das Relais kann arbeiten.",

    "Made %1. Add this line to the trusted-keys file of each station:":
        "%1 wurde erzeugt. Diese Zeile in die Datei der vertrauenswürdigen Schlüssel jeder Station aufnehmen:",

    # Colours
    "Black": "Schwarz", "Navy": "Marineblau", "Green": "Grün", "Teal": "Blaugrün", "Maroon": "Kastanienbraun",
    "Purple": "Violett", "Grey": "Grau", "Blue": "Blau", "Lime": "Hellgrün", "Cyan": "Cyan", "Red": "Rot",
    "Magenta": "Magenta", "White": "Weiß", "Silver": "Silber", "Yellow": "Gelb", "Olive": "Oliv",
    "Red %1, green %2, blue %3": "Rot %1, Grün %2, Blau %3",

    # Editor, message list and boxes of the main window
    "Outgoing Message - New": "Ausgehende Nachricht - Neu",
    "Outgoing Message - %1": "Ausgehende Nachricht - %1",
    "Outgoing Message - Sent": "Ausgehende Nachricht - Gesendet",
    "Outgoing Message": "Ausgehende Nachricht",
    "Incoming Message": "Eingehende Nachricht",
    "There is no message file to save...": "Es gibt keine Nachrichtendatei zum Speichern...",
    "There is no outgoing message to print...": "Es gibt keine ausgehende Nachricht zum Drucken...",
    "There is no incoming message to print...": "Es gibt keine eingehende Nachricht zum Drucken...",
    "Print outgoing message?": "Ausgehende Nachricht drucken?",
    "Print incoming message?": "Eingehende Nachricht drucken?",
    "&OK": "&OK",
    "&No": "&Nein",
    "&Yes": "&Ja",
    "This message has expired or is unreachable...": "Diese Nachricht ist abgelaufen oder nicht erreichbar...",
    "Incoming Message from %1, %2 @ %3": "Eingehende Nachricht von %1, %2 um %3",
    "Unverified sender: this message carries no valid signature of a trusted administrator":
        "Unbestätigter Absender: Diese Nachricht trägt keine gültige Signatur eines vertrauenswürdigen Administrators",
    " Message %1 of %2": " Nachricht %1 von %2",
    "Msg Stamp": "Zeitstempel", "Msg File": "Datei", "Msg From": "Von", "Msg To": "An", "Msg Group": "Gruppe",
    "Corvidel is already loaded...\r\rClick the Corvidel icon in your system tray.":
        "Corvidel ist bereits geladen...\r\rKlicken Sie auf das Corvidel-Symbol im Systemabschnitt der Kontrollleiste.",
    "Corvidel cannot start: %1. Set XDG_RUNTIME_DIR or mend that folder.":
        "Corvidel kann nicht starten: %1. Setzen Sie XDG_RUNTIME_DIR oder reparieren Sie diesen Ordner.",
    "New message from %1": "Neue Nachricht von %1",
    "A new message is waiting.": "Eine neue Nachricht wartet.",
    "Dismiss": "Verwerfen",
    "System Message": "Systemnachricht",
    "Corvidel Admin": "Corvidel Administrator",
    "Corvidel Client": "Corvidel Client",
    "There is no message text to send...": "Es gibt keinen Nachrichtentext zum Senden...",
    "The current message has been already sent...": "Die aktuelle Nachricht wurde bereits gesendet...",
    " User Name: %1 ": " Benutzername: %1 ",

    # Error reports
    "%1 Error # %2\r%3": "%1 Fehler # %2\r%3",
    "File not found": "Datei nicht gefunden",
    "Permission denied": "Zugriff verweigert",
    "Path not found": "Pfad nicht gefunden",
    "Device I/O error": "Ein-/Ausgabefehler des Geräts",
    "Bad file name or number": "Ungültiger Dateiname oder ungültige Dateinummer",
    "Path/File access error": "Fehler beim Zugriff auf Pfad oder Datei",
    "Type mismatch": "Typen unverträglich",
    "Invalid file format": "Ungültiges Dateiformat",
    "Subscript out of range": "Index außerhalb des gültigen Bereichs",
    "Invalid procedure call or argument": "Ungültiger Prozeduraufruf oder ungültiges Argument",
    "Object variable or With block variable not set": "Objektvariable oder With-Blockvariable nicht festgelegt",
    "Printer error": "Druckerfehler",
    "No such control action": "Unbekannte Steueraktion",
    "The cryptography library cannot start": "Die Kryptografie-Bibliothek kann nicht starten",
    "Out of memory while hashing the password": "Zu wenig Speicher beim Hashen des Passworts",
    "Outside its folder": "Außerhalb ihres Ordners",
    "Not a regular file": "Keine reguläre Datei",
    "File too large": "Datei zu groß",
    "Could not find Browser": "Kein Browser gefunden",
    "Could not find %1": "%1 wurde nicht gefunden",
    "Only web and mail links of a message can be opened:":
        "Aus einer Nachricht lassen sich nur Web- und E-Mail-Links öffnen:",

    # Start-up
    "The local Corvidel.ini file is missing.  The program will exit.":
        "Die lokale Datei Corvidel.ini fehlt.  Das Programm wird beendet.",
    "The local Corvidel.ini file DataPath entry is not defined, or contains an invalid entry.  The program will exit.":
        "Der Eintrag DataPath der lokalen Datei Corvidel.ini fehlt oder ist ungültig.  Das Programm wird beendet.",
    "The Winsock port is not defined, or contains an invalid entry.  Check the Public CorvidelSys.ini file.  The program will exit.":
        "Der Winsock-Port ist nicht festgelegt oder ungültig.  Prüfen Sie die gemeinsame Datei CorvidelSys.ini.  "
        "Das Programm wird beendet.",

    # Recipient lists
    "Group": "Gruppe", "&Group": "&Gruppe", "Login": "Anmeldename", "&Login": "&Benutzer",
    "Clea&r All": "Auswahl au&fheben", "Selec&t All": "Alle aus&wählen", "Select &All": "Alle aus&wählen",
    "Computer": "Computer", "&Computer": "&Computer", "Description": "Beschreibung", "Name": "Name", "Desc": "Beschr.",

    # Administration console
    "file not found": "Datei nicht gefunden",
    "Unload Corvidel": "Corvidel beenden",
    "Force Log-Off": "Abmelden erzwingen",
    "Force Reboot": "Neustart erzwingen",
    "Force Shut-Down": "Herunterfahren erzwingen",
    "Shell App": "Programm starten",
    "Play Wav": "Wav abspielen",
    "Send Dialog Message Box": "Meldungsfenster senden",
    "Send MS Agent Message": "Nachricht der Figur senden",
    "Perform the function?": "Funktion ausführen?",
    "Application file required...": "Programmdatei erforderlich...",
    "Wav file required...": "Wav-Datei erforderlich...",
    "Message text required...": "Nachrichtentext erforderlich...",
    "Add this user profile?": "Dieses Benutzerprofil hinzufügen?",
    "Update this user profile?": "Dieses Benutzerprofil ändern?",
    "Delete this user profile?": "Dieses Benutzerprofil löschen?",
    # Two consoles at once
    "The user profile \"%1\" was deleted at another console meanwhile.":
        "Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole gelöscht.",
    "The user profile \"%1\" was deleted at another console meanwhile, and its place now holds the profile \"%2\".":
        "Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole gelöscht; an seiner Stelle steht jetzt "
        "das Profil „%2“.",
    "The user profile \"%1\" was changed at another console or by its own station meanwhile.":
        "Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole oder von seiner eigenen Station geändert.",
    "Nothing was saved. The list now shows the profiles as they are.":
        "Es wurde nichts gespeichert. Die Liste zeigt jetzt die Profile, wie sie sind.",
    "Another console renamed these groups meanwhile; nothing was saved:":
        "Eine andere Konsole hat diese Gruppen inzwischen umbenannt; es wurde nichts gespeichert:",
    "no name": "kein Name",
    "Group %1: %2 is now %3": "Gruppe %1: %2 heißt jetzt %3",
    "The page now shows the groups as they are.": "Die Seite zeigt jetzt die Gruppen, wie sie sind.",
    # The password prompt
    "The system password stored in CorvidelSys.ini is damaged: it is no password hash this program makes, or it "
    "asks for far more work than one. The console stays shut.\r\rTo set a new password, remove the Password line "
    "of the [Main] section from CorvidelSys.ini in the shared data folder; the console then opens without one.":
        "Das in CorvidelSys.ini gespeicherte Systemkennwort ist beschädigt: Es ist kein Kennwort-Hash, wie ihn "
        "dieses Programm erzeugt, oder er verlangt weit mehr Rechenarbeit als einer davon. Die Konsole bleibt "
        "geschlossen.\r\rUm ein neues Kennwort festzulegen, entfernen Sie die Zeile Password im Abschnitt [Main] "
        "der CorvidelSys.ini im freigegebenen Datenordner; die Konsole öffnet sich dann ohne Kennwort.",
    "Backup data files have been created in the shared Corvidel\\backup folder.":
        "Die Sicherungsdateien wurden im gemeinsamen Ordner Corvidel\\backup angelegt.",
    "Not copied:": "Nicht kopiert:",
    "This user profile already exist...": "Dieses Benutzerprofil gibt es bereits...",
    "Update global groups?": "Globale Gruppen ändern?",
    "Total Profiles - ": "Profile insgesamt - ",
    "Total Profiles - 0": "Profile insgesamt - 0",
    "UPD Socket must be a numeric value": "Der UDP-Socket muss ein Zahlenwert sein",
    "Password did not confirmed.": "Das Passwort wurde nicht bestätigt.",
    "Control password did not confirmed.": "Das Steuerpasswort wurde nicht bestätigt.",
    "Msg Retention Days must be a numeric value": "Die Aufbewahrungstage müssen ein Zahlenwert sein",
    "The data files could not all be backed up in the shared Corvidel\\backup folder.":
        "Die Datendateien konnten nicht alle im gemeinsamen Ordner Corvidel\\backup gesichert werden.",
    "Copied:": "Kopiert:",
    "The backup counter was not moved on: the next backup makes this generation again.":
        "Der Sicherungszähler wurde nicht weitergezählt: die nächste Sicherung legt diese Generation erneut an.",
    "The backup counter could not be written: %1": "Der Sicherungszähler konnte nicht geschrieben werden: %1",
    "A password of blanks only cannot be used.": "Ein Passwort nur aus Leerzeichen kann nicht verwendet werden.",
    "The control character %1 in \"%2\" cannot be stored in a name.":
        "Das Steuerzeichen %1 in „%2“ kann in einem Namen nicht gespeichert werden.",
    "The character \"%1\" (%2) in \"%3\" cannot be stored: the shared files hold only the Western European characters of Windows-1252.":
        "Das Zeichen „%1“ (%2) in „%3“ kann nicht gespeichert werden: die gemeinsamen Dateien fassen nur die "
        "westeuropäischen Zeichen von Windows-1252.",
    "A login cannot hold the character \"|\": it separates the fields of every message sent, so nothing could reach \"%1\".":
        "Ein Anmeldename kann das Zeichen „|“ nicht enthalten: es trennt die Felder jeder gesendeten Nachricht, "
        "sodass nichts „%1“ erreichen könnte.",
    "This message is too large to be shown: \"%1\" holds %2, and a message is shown up to %3. The file is in the shared Messages folder.":
        "Diese Nachricht ist zu groß zum Anzeigen: „%1“ umfasst %2, und eine Nachricht wird bis %3 angezeigt. "
        "Die Datei liegt im gemeinsamen Ordner Messages.",
    "This file name is not valid text; rename the file to schedule it.":
        "Dieser Dateiname ist kein gültiger Text; benennen Sie die Datei um, um sie einzuplanen.",
    "Update global system configuration?": "Globale Systemkonfiguration ändern?",
    "Member of Groups": "Mitglied der Gruppen",
    "Available Groups": "Verfügbare Gruppen",
    "Signature Type": "Art der Signatur",
    "Login Name": "Anmeldename",
    "Computer Name": "Computername",
    "Profile Type": "Art des Profils",
    "Time Format": "Zeitformat",
    "12 hr": "12 Std.",
    "24 hr": "24 Std.",
    "System Configuration Password": "Passwort der Systemkonfiguration",
    "Password": "Passwort",
    "Confirm": "Bestätigen",
    "Remove the password": "Passwort entfernen",
    "LAN PC Control Password": "Passwort der LAN-PC-Steuerung",
    "Messages": "Nachrichten",
    "Retention Days": "Aufbewahrungstage",
    "Show most recent message 1st": "Neueste Nachricht zuerst zeigen",
    "Scheduler Pc": "Zeitplaner-PC",
    "PC Name": "PC-Name",
    "Get Current": "Diesen PC nehmen",
    "New User Defaults": "Vorgaben für neue Benutzer",
    "User": "Benutzer",
    "Admin": "Administrator",
    "Client": "Client",
    "Notify": "Benachrichtigung",
    "Flash": "Blinken",
    "PopUp": "Einblenden",
    "User Send List": "Sendeliste der Benutzer",
    "Small Form Size": "Kleines Fenster",
    "UDP Socket": "UDP-Socket",
    "Shared Network Folder": "Gemeinsamer Netzwerkordner",
    "&Backup data files": "Daten&dateien sichern",
    "Control Password": "Steuerpasswort",
    "Information": "Information",
    "Exclamation": "Warnung",
    "Critical": "Kritisch",
    "Question": "Frage",
    "Balloon": "Sprechblase",
    "Try It": "Ausprobieren",
    "Enable control message on this PC": "Steuernachricht auf diesem PC zulassen",
    "&Send": "&Senden",
    "System Configuration": "Systemkonfiguration",
    "Global Co&nfiguration": "Globale &Konfiguration",
    "&Group Definitions": "&Gruppendefinitionen",
    "By default, any user not in the Corvidel database will receive messages sent to the group 'All Users'.":
        "Jeder Benutzer, der nicht in der Corvidel-Datenbank steht, erhält Nachrichten an die Gruppe 'All Users'.",
    "Use&r Profiles": "Benutzer&profile",
    "Current": "Aktuell",
    "Send Individual Message": "Einzelnachricht senden",
    "Use Small Form Size": "Kleines Fenster verwenden",
    "Move groups": "Gruppen verschieben",
    "&LAN PC Control": "&LAN-PC-Steuerung",

    # Schedule editor and calendar
    "Select Scheduled Date": "Geplantes Datum wählen",
    "Schedule": "Zeitplan", "Date": "Datum", "Day": "Tag", "Time": "Uhrzeit", "Sent By": "Gesendet von",
    "Type": "Art", "Send To": "Senden an", "Message File": "Nachrichtendatei",
    "Sun": "So", "Mon": "Mo", "Tue": "Di", "Wed": "Mi", "Thu": "Do", "Fri": "Fr", "Sat": "Sa",
    "Schedule Message Delivery": "Nachrichtenzustellung planen",
    "&Once": "&Einmalig", "D&ays": "Wochen&tage", "Dail&y": "Tägl&ich", "Ca&lendar": "&Kalender",
    "&Add": "&Hinzufügen", "&Update": "Ü&bernehmen", "&Delete": "&Löschen", "&Cancel": "&Abbrechen",
    "Scheduler is not active...": "Der Zeitplaner ist nicht aktiv...",
    "Scheduler is active...": "Der Zeitplaner ist aktiv...",
    "Add this scheduled message?": "Diese geplante Nachricht hinzufügen?",
    "Update this scheduled message?": "Diese geplante Nachricht ändern?",
    "Delete this scheduled message?": "Diese geplante Nachricht löschen?",
    "Delete these scheduled messages?": "Diese geplanten Nachrichten löschen?",
    "Close the schedule editor? The schedule not yet added or updated is lost.":
        "Den Zeitplan-Editor schließen? Der noch nicht hinzugefügte oder geänderte Zeitplan geht verloren.",

    # Dialogs
    "Version %1": "Version %1",
    "Message files": "Nachrichtendateien",
    "Selected file": "Gewählte Datei",
    "Delete this file?": "Diese Datei löschen?",
    'A message file name cannot contain "/", ".." or control characters...':
        'Ein Nachrichtendateiname darf weder "/" noch ".." noch Steuerzeichen enthalten...',
    "This is a sent message file and cannot be replaced...":
        "Dies ist eine gesendete Nachrichtendatei und kann nicht ersetzt werden...",
    "Replace this file?": "Diese Datei ersetzen?",
    "Font Size": "Schriftgröße",
    "The font size must be a whole number from %1 to %2...":
        "Die Schriftgröße muss eine ganze Zahl von %1 bis %2 sein...",
    "Corvidel": "Corvidel",
    "About Corvidel": "Über Corvidel",
    "eMail support:": "Unterstützung per E-Mail:",
    "Open Message File": "Nachrichtendatei öffnen",
    "Selected file:": "Gewählte Datei:",
    "Preview": "Vorschau",
    "Show instant message files": "Dateien der Sofortnachrichten zeigen",
    "System Password": "Systempasswort",
    "&Accept": "&Bestätigen",
    "Save Message File": "Nachrichtendatei speichern",
    "Save file as:": "Datei speichern als:",
    "Text Color": "Textfarbe",
    "Example": "Beispiel",
    "Send Message": "Nachricht senden",
    "User Defaults": "Benutzervorgaben",
    "Default Send Type": "Standardempfänger",
    "Groups": "Gruppen",
    "Users": "Benutzer",
    "Incoming Message Sound": "Klang für eingehende Nachrichten",
    "&Play": "Ab&spielen",
    "Default Message Text": "Standardtext der Nachrichten",
    "Bold": "Fett",
    "Italic": "Kursiv",

    # Main window: toolbar (tooltip, status tip, caption) and menus
    " Create New Message ": " Neue Nachricht erstellen ", "Create New Message": "Neue Nachricht erstellen",
    "New": "Neu",
    " Open Message ": " Nachricht öffnen ", "Open Message": "Nachricht öffnen", "Open": "Öffnen",
    " Save Message ": " Nachricht speichern ", "Save Message": "Nachricht speichern", "Save": "Speichern",
    " Print Current Message ": " Aktuelle Nachricht drucken ", "Print Current Message": "Aktuelle Nachricht drucken",
    "Print": "Drucken",
    " Cut Text ": " Text ausschneiden ", "Cut Text": "Text ausschneiden", "Cut": "Ausschneiden",
    " Copy Text ": " Text kopieren ", "Copy Text": "Text kopieren", "Copy": "Kopieren",
    " Paste Text ": " Text einfügen ", "Paste Text": "Text einfügen", "Paste": "Einfügen",
    " Delete Text ": " Text löschen ", "Delete Text": "Text löschen", "Delete": "Löschen",
    " Set/Cancel Text Bold": " Fettschrift ein/aus", "Set/Cancel Text Bold": "Fettschrift ein/aus", "B": "F",
    " Set/Cancel Text Italic ": " Kursivschrift ein/aus ", "Set/Cancel Text Italic": "Kursivschrift ein/aus",
    "I": "K",
    " Set/Cancel Text Underline ": " Unterstreichen ein/aus ", "Set/Cancel Text Underline": "Unterstreichen ein/aus",
    "U": "U",
    " Set/Cancel Text Bullet ": " Aufzählungszeichen ein/aus ",
    "Set/Cancel Text Bullet": "Aufzählungszeichen ein/aus", "Bullet": "Aufzählung",
    " Align Text Left ": " Text links ausrichten ", "Align Text Left": "Text links ausrichten", "Left": "Links",
    " Align Text Center ": " Text zentrieren ", "Align Text Center": "Text zentrieren", "Center": "Zentriert",
    " Align Text Right ": " Text rechts ausrichten ", "Align Text Right": "Text rechts ausrichten", "Right": "Rechts",
    " Set Font size ": " Schriftgröße festlegen ", "Set Font size": "Schriftgröße festlegen",
    " Set Text Color ": " Textfarbe festlegen ", "Set Text Color": "Textfarbe festlegen", "Color": "Farbe",
    " Clear Message ": " Nachricht leeren ", "Clear Message": "Nachricht leeren", "Clear": "Leeren",
    " Sent Current Message ": " Aktuelle Nachricht senden ", "Sent Current Message": "Aktuelle Nachricht senden",
    "Send": "Senden",
    " Exit ": " Beenden ", "Exit": "Beenden",
    "&Previous": "&Zurück", "&Next": "&Weiter",
    "&File": "&Datei", "&Edit": "&Bearbeiten", "F&ormat": "F&ormat", "&Font Size...": "&Schriftgröße...",
    "&Help": "&Hilfe", "&User Defaults": "Benutzer&vorgaben", "&Send Message": "&Nachricht senden",
    "&New": "&Neu", "&Open": "Ö&ffnen", "&Save": "&Speichern", "&Print": "&Drucken",
    "Sc&heduler": "&Zeitplaner", "&Configuration": "&Konfiguration", "E&xit": "&Beenden",
    "Cu&t": "&Ausschneiden", "&Copy": "&Kopieren", "&Paste": "&Einfügen", "Select A&ll": "Alles &markieren",
    "1&0": "1&0", "1&2": "1&2", "1&4": "1&4", "1&8": "1&8", "&24": "&24",
    "&Bold": "&Fett", "&Italic": "&Kursiv", "&Underline": "&Unterstrichen", "Bu&llet": "&Aufzählung",
    "&Left": "&Links", "&Center": "&Zentriert", "&Right": "&Rechts", "&About": "Ü&ber",
    # Accessible names and descriptions of controls without a caption of their own
    "%1, unverified sender": "%1, Absender nicht bestätigt",
    "Recipients": "Empfänger",
    "The groups or logins to send to; the selected rows receive the message":
        "Die Gruppen oder Anmeldenamen, an die gesendet wird; die ausgewählten Zeilen erhalten die Nachricht",
    "Find recipient": "Empfänger suchen",
    "Selects the first name in the list that starts with what is typed":
        "Wählt den ersten Namen der Liste, der mit dem Eingegebenen beginnt",
    "Scheduled date": "Geplantes Datum",
    "Year": "Jahr",
    "Scheduled messages": "Geplante Nachrichten",
    "The day of a message sent once, as month/day/year":
        "Der Tag einer einmal gesendeten Nachricht, als Monat/Tag/Jahr",
    "Hour": "Stunde",
    "Minute": "Minute",
    "AM or PM": "AM oder PM",
    "Change time": "Uhrzeit ändern",
    "Moves the hour, minute or AM/PM field last entered up or down":
        "Stellt das zuletzt bearbeitete Feld (Stunde, Minute oder AM/PM) vor oder zurück",
    "Message file": "Nachrichtendatei",
    "Program to run": "Auszuführendes Programm",
    "Sound file to play": "Abzuspielende Klangdatei",
    "Message box text": "Text des Meldungsfensters",
    "Character": "Figur",
    "Words the character speaks": "Worte, die die Figur spricht",
    "Configuration pages": "Einstellungsseiten",
    "Find profile": "Profil suchen",
    "Selects the first profile whose login starts with what is typed":
        "Wählt das erste Profil, dessen Anmeldename mit dem Eingegebenen beginnt",
    "User profiles": "Benutzerprofile",
    "Member of groups": "Mitglied der Gruppen",
    "Moves the selected groups to the other list": "Verschiebt die ausgewählten Gruppen in die andere Liste",
    "Available groups": "Verfügbare Gruppen",
    # The console's profile list and group members
    "Move": "Verschieben",
    "Mode": "Modus",
    "Members of": "Mitglieder von",
    "Group whose members are listed": "Gruppe, deren Mitglieder angezeigt werden",
    "No profile is in this group.": "Kein Profil gehört zu dieser Gruppe.",
    "Markdown and RTF files are sent by %1, which cannot be started: %2":
        "Markdown- und RTF-Dateien sendet %1, das nicht gestartet werden kann: %2",
    # Texts first translated in the table itself
    'The sender could not be verified: this message carries no valid signature of a trusted administrator.':
        'Der Absender konnte nicht überprüft werden: Diese Nachricht trägt keine gültige Signatur eines vertrauenswürdigen Administrators.',
    '%1 - sender not verified':
        '%1 - Absender nicht überprüft',
    'Warning: unverified sender':
        'Warnung: Absender nicht überprüft',
    'Find a name':
        'Namen suchen',
    'Sent messages':
        'Gesendete Nachrichten',
    'Each message sent from here, one row per recipient, with when it was read':
        'Jede von hier gesendete Nachricht, eine Zeile je Empfänger, mit dem Zeitpunkt des Lesens',
    'Message':
        'Nachricht',
    'Sent':
        'Gesendet',
    'Recipient':
        'Empfänger',
    'Read':
        'Gelesen',
    '&Refresh':
        '&Aktualisieren',
    '&Close':
        '&Schließen',
    'Read %1':
        'Gelesen %1',
    'Unverified receipt %1':
        'Unbestätigte Lesebestätigung %1',
    'Not read':
        'Nicht gelesen',
    '%1 and %2 more':
        '%1 und %2 weitere',
    'Groups: %1 (%2)':
        'Gruppen: %1 (%2)',
    'Stations: %1 (%2)':
        'Stationen: %1 (%2)',
    "Control datagrams sent: %1, signed with this station's key.":
        'Gesendete Steuerdatagramme: %1, signiert mit dem Schlüssel dieser Station.',
    'Control datagrams sent: %1, unsigned: workstations that trust keys will ignore them.':
        'Gesendete Steuerdatagramme: %1, unsigniert: Arbeitsplätze, die Schlüsseln vertrauen, werden sie ignorieren.',
    'Not sent: %1; the journal says why.':
        'Nicht gesendet: %1; das Journal nennt den Grund.',
    'Quit Corvidel':
        'Corvidel beenden',
    'Run Program':
        'Programm starten',
    'Play Sound':
        'Klang abspielen',
    'Talking Character Message':
        'Nachricht der sprechenden Figur',
    '&Open Corvidel':
        'Corvidel ö&ffnen',
    '&Send Message...':
        'Nachricht &senden...',
    '&About Corvidel':
        'Ü&ber Corvidel',
    '&Quit':
        'Corvidel b&eenden',
    'The Corvidel manual is not installed on this computer...':
        'Das Corvidel-Handbuch ist auf diesem Computer nicht installiert...',
    'Sent &Messages...':
        'Gesendete &Nachrichten...',
    'Wrong password. Try again.':
        'Falsches Passwort. Bitte noch einmal versuchen.',
    'A message file name cannot contain "|", blanks at its start or end, or characters other stations cannot read...':
        'Ein Nachrichtendateiname darf kein "|", keine Leerzeichen am Anfang oder Ende und keine Zeichen enthalten, die andere Stationen nicht lesen können...',
    'Close':
        'Schließen',
    'Sho&w instant message files':
        'Sof&ortnachrichtendateien zeigen',
    'Preview of the message file':
        'Vorschau der Nachrichtendatei',
    'Sa&ve a Copy As...':
        'Kopie &speichern unter...',
    '&Next Deliveries...':
        'Nächste &Zustellungen...',
    'Da&te:':
        '&Datum:',
    'T&ime:':
        '&Uhrzeit:',
    'No station can be sent this file name: it holds "|", blanks at its start or end, or characters other stations cannot read.':
        'Dieser Dateiname kann keiner Station gesendet werden: Er enthält "|", Leerzeichen am Anfang oder Ende oder Zeichen, die andere Stationen nicht lesen können.',
    'The message file is missing: nothing is delivered.':
        'Die Nachrichtendatei fehlt: Es wird nichts zugestellt.',
    'An instant message file: save it under a name of its own.':
        'Eine Sofortnachrichtendatei: Speichern Sie sie unter einem eigenen Namen.',
    'This schedule sends the file of a message sent at once (an instant message file). Save a copy under a name of its own, so that it is kept apart from the sent messages.':
        'Dieser Zeitplan sendet die Datei einer sofort gesendeten Nachricht (eine Sofortnachrichtendatei). Speichern Sie eine Kopie unter einem eigenen Namen, damit sie von den gesendeten Nachrichten getrennt bleibt.',
    'Once on %1 (%2) at %3':
        'Einmal am %1 (%2) um %3',
    'Every %1 at %2':
        'Jeden %1 um %2',
    'Daily at %1':
        'Täglich um %1',
    'To: %1':
        'An: %1',
    'Next Deliveries':
        'Nächste Zustellungen',
    'Deliveries of the next seven days':
        'Zustellungen der nächsten sieben Tage',
    'When':
        'Wann',
    'What %1 delivers in the next seven days, while it runs. Marked deliveries will not reach anyone.':
        'Was %1 in den nächsten sieben Tagen zustellt, solange es läuft. Markierte Zustellungen erreichen niemanden.',
    'the scheduler PC':
        'der Zeitplaner-PC',
    'Find a login':
        'Anmeldenamen suchen',
    'Close the console? The changes not yet updated are lost.':
        'Die Konsole schließen? Die noch nicht übernommenen Änderungen gehen verloren.',
    'No system password is set: anyone can open this console.':
        'Es ist kein Systempasswort gesetzt: Jeder kann diese Konsole öffnen.',
    'Set a Password':
        'Passwort setzen',
    'Show the newest message first':
        'Neueste Nachricht zuerst zeigen',
    'UDP Port':
        'UDP-Port',
    "A login to send to, or @ and a group's name or number; may be repeated.":
        'Ein Anmeldename, an den gesendet wird, oder @ und Name oder Nummer einer Gruppe; mehrfach möglich.',
    'login|@group':
        'anmeldename|@gruppe',
    'The message as plain text.':
        'Die Nachricht als reiner Text.',
    'text':
        'text',
    'The message as an RTF file.':
        'Die Nachricht als RTF-Datei.',
    'message.rtf':
        'nachricht.rtf',
    'The message as a Markdown file ("-": standard input).':
        'Die Nachricht als Markdown-Datei ("-": Standardeingabe).',
    "The name on the message's From line.":
        'Der Name in der Von-Zeile der Nachricht.',
    'name':
        'name',
    'Wait this many seconds for every recipient to read the message.':
        'So viele Sekunden warten, bis jeder Empfänger die Nachricht gelesen hat.',
    'Sends a Corvidel message from a script. Without --text, --file or --markdown the message is read from standard input.':
        'Sendet eine Corvidel-Nachricht aus einem Skript. Ohne --text, --file oder --markdown wird die Nachricht von der Standardeingabe gelesen.',
    'The message on standard input is too long.':
        'Die Nachricht auf der Standardeingabe ist zu lang.',
    'Cannot read %1: %2':
        '%1 kann nicht gelesen werden: %2',
    '%1 is too long for a message.':
        '%1 ist zu lang für eine Nachricht.',
    '%1 is not an RTF file.':
        '%1 ist keine RTF-Datei.',
    'The message is empty.':
        'Die Nachricht ist leer.',
    'No trusted keys in %1: no receipt can be verified.':
        'Keine vertrauenswürdigen Schlüssel in %1: keine Lesebestätigung kann geprüft werden.',
    '%1: unverified receipt (%2), not counted':
        '%1: unbestätigte Lesebestätigung (%2), nicht gezählt',
    '%1 read it at %2':
        '%1 hat sie gelesen um %2',
    'Not read by: %1':
        'Nicht gelesen von: %1',
    'Unexpected argument: %1':
        'Unerwartetes Argument: %1',
    '--to needs a login or @ and a group.':
        '--to braucht einen Anmeldenamen oder @ und eine Gruppe.',
    'A recipient cannot contain "|": %1':
        'Ein Empfänger darf kein "|" enthalten: %1',
    'Name at least one recipient with --to.':
        'Mindestens einen Empfänger mit --to nennen.',
    'Give only one of --text, --file and --markdown.':
        'Nur eines von --text, --file und --markdown angeben.',
    '--from must be one line.':
        '--from muss eine einzige Zeile sein.',
    '--wait-read needs a number of seconds.':
        '--wait-read braucht eine Anzahl Sekunden.',
    'No Corvidel.ini found; looked at: %1':
        'Keine Corvidel.ini gefunden; gesucht in: %1',
    'The data folder %1 named in %2 cannot be reached.':
        'Der in %2 genannte Datenordner %1 ist nicht erreichbar.',
    'The user file cannot be read: %1':
        'Die Benutzerdatei kann nicht gelesen werden: %1',
    'The signing key cannot be used: %1':
        'Der Signaturschlüssel kann nicht verwendet werden: %1',
    'The group file cannot be read: %1':
        'Die Gruppendatei kann nicht gelesen werden: %1',
    'No such user or group: %1':
        'Kein solcher Benutzer und keine solche Gruppe: %1',
    'Cannot use UDP port %1.':
        'Der UDP-Port %1 kann nicht verwendet werden.',
    'Cannot write the message file in %1: %2':
        'Die Nachrichtendatei in %1 kann nicht geschrieben werden: %2',
    'Cannot write the message file %1: %2':
        'Die Nachrichtendatei %1 kann nicht geschrieben werden: %2',
    'The message cannot be addressed: %1':
        'Die Nachricht kann nicht adressiert werden: %1',
    'The message could not be sent on UDP port %1.':
        'Die Nachricht konnte nicht über den UDP-Port %1 gesendet werden.',
    'The sent message is not kept: %1':
        'Die gesendete Nachricht wird nicht aufbewahrt: %1',
    'Only %1 of %2 datagrams could be sent.':
        'Nur %1 von %2 Datagrammen konnten gesendet werden.',
    ' Send Current Message ':
        ' Aktuelle Nachricht senden ',
    'Send Current Message':
        'Aktuelle Nachricht senden',
    '&Message':
        '&Nachricht',
}

# (context, source): translation, where one window needs other words or accelerators.
OVERRIDES = {
    # The schedule editor has &Benutzer in its recipient list.
    ("corvidel::frmCorvidelSchedule", "&Update"): "Ä&ndern",
    # The console's profile page sits beside the &LAN-PC-Steuerung tab.
    ("frmCorvidelSystem", "&Delete"): "&Entfernen",
}
