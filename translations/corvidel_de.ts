<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Relay</name>
    <message>
        <source>Settings: %1</source>
        <translation>Einstellungen: %1</translation>
    </message>
    <message>
        <source>Settings: site &quot;%1&quot;, broker %2 (%3), message files %4.</source>
        <translation>Einstellungen: Standort „%1“, Broker %2 (%3), Nachrichtendateien %4.</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>plain text</source>
        <translation>unverschlüsselt</translation>
    </message>
    <message>
        <source>carried</source>
        <translation>werden mitgenommen</translation>
    </message>
    <message>
        <source>not carried</source>
        <translation>werden nicht mitgenommen</translation>
    </message>
    <message>
        <source>UDP port %1: can listen.</source>
        <translation>UDP-Port %1: Empfang möglich.</translation>
    </message>
    <message>
        <source>UDP port %1: cannot listen.</source>
        <translation>UDP-Port %1: kein Empfang möglich.</translation>
    </message>
    <message>
        <source>The probe did not come back within 10 seconds: check the broker&apos;s ACL for this user.</source>
        <translation>Die Probe kam nicht binnen 10 Sekunden zurück: die Zugriffsliste des Brokers für diesen Benutzer prüfen.</translation>
    </message>
    <message>
        <source>No connection within 10 seconds.</source>
        <translation>Keine Verbindung binnen 10 Sekunden.</translation>
    </message>
    <message>
        <source>Connecting: %1</source>
        <translation>Verbinden: %1</translation>
    </message>
    <message>
        <source>Connected to %1:%2 as %3.</source>
        <translation>Mit %1:%2 als %3 verbunden.</translation>
    </message>
    <message>
        <source>Subscribed to %1.</source>
        <translation>%1 abonniert.</translation>
    </message>
    <message>
        <source>Probe published and received: the relay can work.</source>
        <translation>Probe veröffentlicht und empfangen: das Relais kann arbeiten.</translation>
    </message>
    <message>
        <source>Corvidel relay: carries the datagrams of this subnet to other subnets and offices through an MQTT broker, and theirs to this one.</source>
        <translation>Corvidel-Relais: trägt die Datagramme dieses Teilnetzes über einen MQTT-Broker zu anderen Teilnetzen und Standorten und deren Datagramme hierher.</translation>
    </message>
    <message>
        <source>Use this local Corvidel.ini.</source>
        <translation>Diese lokale Corvidel.ini verwenden.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Read the broker&apos;s login and certificates from this file.</source>
        <translation>Anmeldung und Zertifikate für den Broker aus dieser Datei lesen.</translation>
    </message>
    <message>
        <source>Allow a plain-text connection to a broker outside this machine.</source>
        <translation>Eine unverschlüsselte Verbindung zu einem Broker außerhalb dieses Rechners erlauben.</translation>
    </message>
    <message>
        <source>Connect, subscribe, publish a probe, say what works and exit.</source>
        <translation>Verbinden, abonnieren, eine Probe veröffentlichen, sagen, was funktioniert, und beenden.</translation>
    </message>
    <message>
        <source>For tests: the first delay before connecting again, in milliseconds (1000).</source>
        <translation>Für Tests: die erste Wartezeit vor einem neuen Verbindungsversuch, in Millisekunden (1000).</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>Corvidel scheduler service: answers the scheduler query and delivers scheduled messages.</source>
        <translation>Corvidel-Zeitplandienst: beantwortet die Anfrage nach dem Zeitplaner und stellt geplante Nachrichten zu.</translation>
    </message>
    <message>
        <source>Use this local Corvidel.ini.</source>
        <translation>Diese lokale Corvidel.ini verwenden.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Print the deliveries due in the next HOURS (24 unless given) and exit.</source>
        <translation>Die in den nächsten STUNDEN (ohne Angabe 24) fälligen Zustellungen ausgeben und beenden.</translation>
    </message>
    <message>
        <source>After a restart, still deliver what fell due up to this many minutes ago (10).</source>
        <translation>Nach einem Neustart noch zustellen, was bis vor so vielen Minuten fällig wurde (10).</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>For tests: run the service&apos;s clock this many seconds ahead (negative: behind).</source>
        <translation>Für Tests: die Uhr des Dienstes so viele Sekunden vorgehen lassen (negativ: nachgehen).</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>stunden</translation>
    </message>
    <message>
        <source>With --list: how many hours ahead.</source>
        <translation>Mit --list: wie viele Stunden im Voraus.</translation>
    </message>
    <message>
        <source>[HOURS]</source>
        <translation>[STUNDEN]</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>Use this local Corvidel.ini and look nowhere else.</source>
        <translation>Diese lokale Corvidel.ini verwenden und nirgends sonst suchen.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Show no dialogs: write their texts to standard error and take their first button.</source>
        <translation>Keine Dialoge zeigen: ihre Texte auf die Standardfehlerausgabe schreiben und ihre erste Schaltfläche wählen.</translation>
    </message>
    <message>
        <source>Make this user&apos;s signing key for control commands and print the line that stations add to their trusted-keys file.</source>
        <translation>Den Signaturschlüssel dieses Benutzers für Steuerbefehle erzeugen und die Zeile ausgeben, die Stationen in ihre Datei der vertrauenswürdigen Schlüssel aufnehmen.</translation>
    </message>
    <message>
        <source>With --new-signing-key: replace an existing key.</source>
        <translation>Mit --new-signing-key: einen vorhandenen Schlüssel ersetzen.</translation>
    </message>
    <message>
        <source>Print the trusted-keys line of this user&apos;s signing key.</source>
        <translation>Die Zeile für vertrauenswürdige Schlüssel zum Signaturschlüssel dieses Benutzers ausgeben.</translation>
    </message>
    <message>
        <source>Corvidel LAN messaging station.</source>
        <translation>Corvidel-Station für Nachrichten im lokalen Netz.</translation>
    </message>
    <message>
        <source>Made %1. Add this line to the trusted-keys file of each station:</source>
        <translation>%1 wurde erzeugt. Diese Zeile in die Datei der vertrauenswürdigen Schlüssel jeder Station aufnehmen:</translation>
    </message>
</context>
<context>
    <name>corvidel::ArrivalNotice</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>corvidel::ColorGrid</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Red %1, green %2, blue %3</source>
        <translation>Rot %1, Grün %2, Blau %3</translation>
    </message>
</context>
<context>
    <name>corvidel::EditorCommands</name>
    <message>
        <source>Outgoing Message - New</source>
        <translation>Ausgehende Nachricht - Neu</translation>
    </message>
    <message>
        <source>Outgoing Message - %1</source>
        <translation>Ausgehende Nachricht - %1</translation>
    </message>
    <message>
        <source>There is no message file to save...</source>
        <translation>Es gibt keine Nachrichtendatei zum Speichern...</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation>Ausgehende Nachricht</translation>
    </message>
    <message>
        <source>There is no outgoing message to print...</source>
        <translation>Es gibt keine ausgehende Nachricht zum Drucken...</translation>
    </message>
    <message>
        <source>There is no incoming message to print...</source>
        <translation>Es gibt keine eingehende Nachricht zum Drucken...</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Print outgoing message?</source>
        <translation>Ausgehende Nachricht drucken?</translation>
    </message>
    <message>
        <source>Print incoming message?</source>
        <translation>Eingehende Nachricht drucken?</translation>
    </message>
</context>
<context>
    <name>corvidel::Fault</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Ein-/Ausgabefehler des Geräts</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Ungültiger Dateiname oder ungültige Dateinummer</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad oder Datei</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Index außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Ungültiger Prozeduraufruf oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Objektvariable oder With-Blockvariable nicht festgelegt</translation>
    </message>
    <message>
        <source>Printer error</source>
        <translation>Druckerfehler</translation>
    </message>
    <message>
        <source>No such control action</source>
        <translation>Unbekannte Steueraktion</translation>
    </message>
    <message>
        <source>The cryptography library cannot start</source>
        <translation>Die Kryptografie-Bibliothek kann nicht starten</translation>
    </message>
    <message>
        <source>Out of memory while hashing the password</source>
        <translation>Zu wenig Speicher beim Hashen des Passworts</translation>
    </message>
    <message>
        <source>%1 Error # %2<byte value="xd"/>%3</source>
        <extracomment>%1 names the procedure, %2 the error number (with its leading blank), %3 the description.</extracomment>
        <translation>%1 Fehler # %2<byte value="xd"/>%3</translation>
    </message>
    <message>
        <source>Outside its folder</source>
        <translation>Außerhalb ihres Ordners</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
</context>
<context>
    <name>corvidel::MenuCommands</name>
    <message>
        <source>The Corvidel manual is not installed on this computer...</source>
        <translation>Das Corvidel-Handbuch ist auf diesem Computer nicht installiert...</translation>
    </message>
    <message>
        <source>Sent &amp;Messages...</source>
        <translation>Gesendete &amp;Nachrichten...</translation>
    </message>
    <message>
        <source>&amp;Open Corvidel</source>
        <translation>Corvidel ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Send Message...</source>
        <translation>Nachricht &amp;senden...</translation>
    </message>
    <message>
        <source>&amp;About Corvidel</source>
        <translation>Ü&amp;ber Corvidel</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Corvidel b&amp;eenden</translation>
    </message>
</context>
<context>
    <name>corvidel::MessageStore</name>
    <message>
        <source>This message has expired or is unreachable...</source>
        <translation>Diese Nachricht ist abgelaufen oder nicht erreichbar...</translation>
    </message>
    <message>
        <source>Incoming Message from %1, %2 @ %3</source>
        <extracomment>%1 is the sender, %2 the date, %3 the time.</extracomment>
        <translation>Eingehende Nachricht von %1, %2 um %3</translation>
    </message>
    <message>
        <source>Unverified sender: this message carries no valid signature of a trusted administrator</source>
        <translation>Unbestätigter Absender: Diese Nachricht trägt keine gültige Signatur eines vertrauenswürdigen Administrators</translation>
    </message>
    <message>
        <source> Message %1 of %2</source>
        <translation> Nachricht %1 von %2</translation>
    </message>
    <message>
        <source>Incoming Message</source>
        <translation>Eingehende Nachricht</translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation>Ausgehende Nachricht</translation>
    </message>
    <message>
        <source>%1, unverified sender</source>
        <translation>%1, Absender nicht bestätigt</translation>
    </message>
    <message>
        <source>The sender could not be verified: this message carries no valid signature of a trusted administrator.</source>
        <translation>Der Absender konnte nicht überprüft werden: Diese Nachricht trägt keine gültige Signatur eines vertrauenswürdigen Administrators.</translation>
    </message>
    <message>
        <source>%1 - sender not verified</source>
        <extracomment>%1 is the frame&apos;s caption: &quot;Incoming Message from ...&quot;.</extracomment>
        <translation>%1 - Absender nicht überprüft</translation>
    </message>
    <message>
        <source>Warning: unverified sender</source>
        <translation>Warnung: Absender nicht überprüft</translation>
    </message>
</context>
<context>
    <name>corvidel::NextDeliveries</name>
    <message>
        <source>Next Deliveries</source>
        <translation>Nächste Zustellungen</translation>
    </message>
    <message>
        <source>Deliveries of the next seven days</source>
        <translation>Zustellungen der nächsten sieben Tage</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Send To</source>
        <translation>Senden an</translation>
    </message>
    <message>
        <source>Message File</source>
        <translation>Nachrichtendatei</translation>
    </message>
    <message>
        <source>What %1 delivers in the next seven days, while it runs. Marked deliveries will not reach anyone.</source>
        <extracomment>%1 is the scheduler PC&apos;s name.</extracomment>
        <translation>Was %1 in den nächsten sieben Tagen zustellt, solange es läuft. Markierte Zustellungen erreichen niemanden.</translation>
    </message>
    <message>
        <source>the scheduler PC</source>
        <translation>der Zeitplaner-PC</translation>
    </message>
</context>
<context>
    <name>corvidel::RecipientPicker</name>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Gruppe</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldename</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>Clea&amp;r All</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>Selec&amp;t All</source>
        <translation>Alle aus&amp;wählen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alle aus&amp;wählen</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation>Empfänger</translation>
    </message>
    <message>
        <source>The groups or logins to send to; the selected rows receive the message</source>
        <translation>Die Gruppen oder Anmeldenamen, an die gesendet wird; die ausgewählten Zeilen erhalten die Nachricht</translation>
    </message>
    <message>
        <source>Find recipient</source>
        <translation>Empfänger suchen</translation>
    </message>
    <message>
        <source>Selects the first name in the list that starts with what is typed</source>
        <translation>Wählt den ersten Namen der Liste, der mit dem Eingegebenen beginnt</translation>
    </message>
    <message>
        <source>Find a name</source>
        <translation>Namen suchen</translation>
    </message>
</context>
<context>
    <name>corvidel::RemoteControl</name>
    <message>
        <source>System Message</source>
        <translation>Systemnachricht</translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleList</name>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Sent By</source>
        <translation>Gesendet von</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Send To</source>
        <translation>Senden an</translation>
    </message>
    <message>
        <source>Message File</source>
        <translation>Nachrichtendatei</translation>
    </message>
    <message>
        <source>Scheduled messages</source>
        <translation>Geplante Nachrichten</translation>
    </message>
    <message>
        <source>No station can be sent this file name: it holds &quot;|&quot;, blanks at its start or end, or characters other stations cannot read.</source>
        <translation>Dieser Dateiname kann keiner Station gesendet werden: Er enthält &quot;|&quot;, Leerzeichen am Anfang oder Ende oder Zeichen, die andere Stationen nicht lesen können.</translation>
    </message>
    <message>
        <source>The message file is missing: nothing is delivered.</source>
        <translation>Die Nachrichtendatei fehlt: Es wird nichts zugestellt.</translation>
    </message>
    <message>
        <source>An instant message file: save it under a name of its own.</source>
        <translation>Eine Sofortnachrichtendatei: Speichern Sie sie unter einem eigenen Namen.</translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleMessageFiles</name>
    <message>
        <source>Sho&amp;w instant message files</source>
        <translation>Sof&amp;ortnachrichtendateien zeigen</translation>
    </message>
    <message>
        <source>Preview of the message file</source>
        <translation>Vorschau der Nachrichtendatei</translation>
    </message>
    <message>
        <source>Sa&amp;ve a Copy As...</source>
        <translation>Kopie &amp;speichern unter...</translation>
    </message>
    <message>
        <source>Message file</source>
        <translation>Nachrichtendatei</translation>
    </message>
    <message>
        <source>This file name is not valid text; rename the file to schedule it.</source>
        <translation>Dieser Dateiname ist kein gültiger Text; benennen Sie die Datei um, um sie einzuplanen.</translation>
    </message>
    <message>
        <source>This schedule sends the file of a message sent at once (an instant message file). Save a copy under a name of its own, so that it is kept apart from the sent messages.</source>
        <translation>Dieser Zeitplan sendet die Datei einer sofort gesendeten Nachricht (eine Sofortnachrichtendatei). Speichern Sie eine Kopie unter einem eigenen Namen, damit sie von den gesendeten Nachrichten getrennt bleibt.</translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleSummary</name>
    <message>
        <source>Once on %1 (%2) at %3</source>
        <extracomment>%1 is the date, %2 its weekday, %3 the time.</extracomment>
        <translation>Einmal am %1 (%2) um %3</translation>
    </message>
    <message>
        <source>Every %1 at %2</source>
        <extracomment>%1 lists the weekdays, %2 is the time.</extracomment>
        <translation>Jeden %1 um %2</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>Täglich um %1</translation>
    </message>
    <message>
        <source>To: %1</source>
        <translation>An: %1</translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleTimeBoxes</name>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>AM or PM</source>
        <translation>AM oder PM</translation>
    </message>
    <message>
        <source>Change time</source>
        <translation>Uhrzeit ändern</translation>
    </message>
    <message>
        <source>Moves the hour, minute or AM/PM field last entered up or down</source>
        <translation>Stellt das zuletzt bearbeitete Feld (Stunde, Minute oder AM/PM) vor oder zurück</translation>
    </message>
</context>
<context>
    <name>corvidel::SentMessagesWindow</name>
    <message>
        <source>Sent messages</source>
        <translation>Gesendete Nachrichten</translation>
    </message>
    <message>
        <source>Each message sent from here, one row per recipient, with when it was read</source>
        <translation>Jede von hier gesendete Nachricht, eine Zeile je Empfänger, mit dem Zeitpunkt des Lesens</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Empfänger</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Gelesen %1</translation>
    </message>
    <message>
        <source>Unverified receipt %1</source>
        <translation>Unbestätigte Lesebestätigung %1</translation>
    </message>
    <message>
        <source>Not read</source>
        <translation>Nicht gelesen</translation>
    </message>
</context>
<context>
    <name>corvidel::StartUp</name>
    <message>
        <source>The local Corvidel.ini file is missing.  The program will exit.</source>
        <translation>Die lokale Datei Corvidel.ini fehlt.  Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>The local Corvidel.ini file DataPath entry is not defined, or contains an invalid entry.  The program will exit.</source>
        <translation>Der Eintrag DataPath der lokalen Datei Corvidel.ini fehlt oder ist ungültig.  Das Programm wird beendet.</translation>
    </message>
    <message>
        <source>The Winsock port is not defined, or contains an invalid entry.  Check the Public CorvidelSys.ini file.  The program will exit.</source>
        <translation>Der Winsock-Port ist nicht festgelegt oder ungültig.  Prüfen Sie die gemeinsame Datei CorvidelSys.ini.  Das Programm wird beendet.</translation>
    </message>
</context>
<context>
    <name>corvidel::console</name>
    <message>
        <source>file not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Force Log-Off</source>
        <translation>Abmelden erzwingen</translation>
    </message>
    <message>
        <source>Force Reboot</source>
        <translation>Neustart erzwingen</translation>
    </message>
    <message>
        <source>Force Shut-Down</source>
        <translation>Herunterfahren erzwingen</translation>
    </message>
    <message>
        <source>Send Dialog Message Box</source>
        <translation>Meldungsfenster senden</translation>
    </message>
    <message>
        <source>Application file required...</source>
        <translation>Programmdatei erforderlich...</translation>
    </message>
    <message>
        <source>Wav file required...</source>
        <translation>Wav-Datei erforderlich...</translation>
    </message>
    <message>
        <source>Message text required...</source>
        <translation>Nachrichtentext erforderlich...</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Desc</source>
        <translation>Beschr.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldename</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Backup data files have been created in the shared Corvidel\backup folder.</source>
        <translation>Die Sicherungsdateien wurden im gemeinsamen Ordner Corvidel\backup angelegt.</translation>
    </message>
    <message>
        <source>Not copied:</source>
        <translation>Nicht kopiert:</translation>
    </message>
    <message>
        <source>This user profile already exist...</source>
        <translation>Dieses Benutzerprofil gibt es bereits...</translation>
    </message>
    <message>
        <source>Total Profiles - </source>
        <translation>Profile insgesamt - </translation>
    </message>
    <message>
        <source>UPD Socket must be a numeric value</source>
        <translation>Der UDP-Socket muss ein Zahlenwert sein</translation>
    </message>
    <message>
        <source>Password did not confirmed.</source>
        <translation>Das Passwort wurde nicht bestätigt.</translation>
    </message>
    <message>
        <source>Control password did not confirmed.</source>
        <translation>Das Steuerpasswort wurde nicht bestätigt.</translation>
    </message>
    <message>
        <source>Msg Retention Days must be a numeric value</source>
        <translation>Die Aufbewahrungstage müssen ein Zahlenwert sein</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>Groups: %1 (%2)</source>
        <translation>Gruppen: %1 (%2)</translation>
    </message>
    <message>
        <source>Stations: %1 (%2)</source>
        <translation>Stationen: %1 (%2)</translation>
    </message>
    <message>
        <source>Control datagrams sent: %1, signed with this station&apos;s key.</source>
        <translation>Gesendete Steuerdatagramme: %1, signiert mit dem Schlüssel dieser Station.</translation>
    </message>
    <message>
        <source>Control datagrams sent: %1, unsigned: workstations that trust keys will ignore them.</source>
        <translation>Gesendete Steuerdatagramme: %1, unsigniert: Arbeitsplätze, die Schlüsseln vertrauen, werden sie ignorieren.</translation>
    </message>
    <message>
        <source>Not sent: %1; the journal says why.</source>
        <translation>Nicht gesendet: %1; das Journal nennt den Grund.</translation>
    </message>
    <message>
        <source>Quit Corvidel</source>
        <translation>Corvidel beenden</translation>
    </message>
    <message>
        <source>Run Program</source>
        <translation>Programm starten</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Klang abspielen</translation>
    </message>
    <message>
        <source>Talking Character Message</source>
        <translation>Nachricht der sprechenden Figur</translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was deleted at another console meanwhile.</source>
        <translation>Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole gelöscht.</translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was deleted at another console meanwhile, and its place now holds the profile &quot;%2&quot;.</source>
        <translation>Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole gelöscht; an seiner Stelle steht jetzt das Profil „%2“.</translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was changed at another console or by its own station meanwhile.</source>
        <translation>Das Benutzerprofil „%1“ wurde inzwischen an einer anderen Konsole oder von seiner eigenen Station geändert.</translation>
    </message>
    <message>
        <source>Nothing was saved. The list now shows the profiles as they are.</source>
        <translation>Es wurde nichts gespeichert. Die Liste zeigt jetzt die Profile, wie sie sind.</translation>
    </message>
    <message>
        <source>Another console renamed these groups meanwhile; nothing was saved:</source>
        <translation>Eine andere Konsole hat diese Gruppen inzwischen umbenannt; es wurde nichts gespeichert:</translation>
    </message>
    <message>
        <source>no name</source>
        <translation>kein Name</translation>
    </message>
    <message>
        <source>Group %1: %2 is now %3</source>
        <translation>Gruppe %1: %2 heißt jetzt %3</translation>
    </message>
    <message>
        <source>The page now shows the groups as they are.</source>
        <translation>Die Seite zeigt jetzt die Gruppen, wie sie sind.</translation>
    </message>
    <message>
        <source>The control character %1 in &quot;%2&quot; cannot be stored in a name.</source>
        <translation>Das Steuerzeichen %1 in „%2“ kann in einem Namen nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The character &quot;%1&quot; (%2) in &quot;%3&quot; cannot be stored: the shared files hold only the Western European characters of Windows-1252.</source>
        <translation>Das Zeichen „%1“ (%2) in „%3“ kann nicht gespeichert werden: die gemeinsamen Dateien fassen nur die westeuropäischen Zeichen von Windows-1252.</translation>
    </message>
    <message>
        <source>A login cannot hold the character &quot;|&quot;: it separates the fields of every message sent, so nothing could reach &quot;%1&quot;.</source>
        <translation>Ein Anmeldename kann das Zeichen „|“ nicht enthalten: es trennt die Felder jeder gesendeten Nachricht, sodass nichts „%1“ erreichen könnte.</translation>
    </message>
    <message>
        <source>The data files could not all be backed up in the shared Corvidel\backup folder.</source>
        <translation>Die Datendateien konnten nicht alle im gemeinsamen Ordner Corvidel\backup gesichert werden.</translation>
    </message>
    <message>
        <source>Copied:</source>
        <translation>Kopiert:</translation>
    </message>
    <message>
        <source>The backup counter was not moved on: the next backup makes this generation again.</source>
        <translation>Der Sicherungszähler wurde nicht weitergezählt: die nächste Sicherung legt diese Generation erneut an.</translation>
    </message>
    <message>
        <source>A password of blanks only cannot be used.</source>
        <translation>Ein Passwort nur aus Leerzeichen kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Perform the function?</source>
        <translation>Funktion ausführen?</translation>
    </message>
    <message>
        <source>Add this user profile?</source>
        <translation>Dieses Benutzerprofil hinzufügen?</translation>
    </message>
    <message>
        <source>Update this user profile?</source>
        <translation>Dieses Benutzerprofil ändern?</translation>
    </message>
    <message>
        <source>Delete this user profile?</source>
        <translation>Dieses Benutzerprofil löschen?</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Update global groups?</source>
        <translation>Globale Gruppen ändern?</translation>
    </message>
    <message>
        <source>Update global system configuration?</source>
        <translation>Globale Systemkonfiguration ändern?</translation>
    </message>
</context>
<context>
    <name>corvidel::fraControl</name>
    <message>
        <source>Control Password</source>
        <translation>Steuerpasswort</translation>
    </message>
    <message>
        <source>Program to run</source>
        <translation>Auszuführendes Programm</translation>
    </message>
    <message>
        <source>Sound file to play</source>
        <translation>Abzuspielende Klangdatei</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Exclamation</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritisch</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Message box text</source>
        <translation>Text des Meldungsfensters</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Figur</translation>
    </message>
    <message>
        <source>Balloon</source>
        <translation>Sprechblase</translation>
    </message>
    <message>
        <source>Words the character speaks</source>
        <translation>Worte, die die Figur spricht</translation>
    </message>
    <message>
        <source>Try It</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Enable control message on this PC</source>
        <translation>Steuernachricht auf diesem PC zulassen</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>corvidel::fraGlobalGroups</name>
    <message>
        <source>Members of</source>
        <translation>Mitglieder von</translation>
    </message>
    <message>
        <source>Group whose members are listed</source>
        <translation>Gruppe, deren Mitglieder angezeigt werden</translation>
    </message>
    <message>
        <source>No profile is in this group.</source>
        <translation>Kein Profil gehört zu dieser Gruppe.</translation>
    </message>
</context>
<context>
    <name>corvidel::fraSystem</name>
    <message>
        <source>No system password is set: anyone can open this console.</source>
        <translation>Es ist kein Systempasswort gesetzt: Jeder kann diese Konsole öffnen.</translation>
    </message>
    <message>
        <source>Set a Password</source>
        <translation>Passwort setzen</translation>
    </message>
    <message>
        <source>Signature Type</source>
        <translation>Art der Signatur</translation>
    </message>
    <message>
        <source>Login Name</source>
        <translation>Anmeldename</translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation>Computername</translation>
    </message>
    <message>
        <source>Profile Type</source>
        <translation>Art des Profils</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>12 hr</source>
        <translation>12 Std.</translation>
    </message>
    <message>
        <source>24 hr</source>
        <translation>24 Std.</translation>
    </message>
    <message>
        <source>System Configuration Password</source>
        <translation>Passwort der Systemkonfiguration</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Remove the password</source>
        <translation>Passwort entfernen</translation>
    </message>
    <message>
        <source>LAN PC Control Password</source>
        <translation>Passwort der LAN-PC-Steuerung</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Retention Days</source>
        <translation>Aufbewahrungstage</translation>
    </message>
    <message>
        <source>Show the newest message first</source>
        <translation>Neueste Nachricht zuerst zeigen</translation>
    </message>
    <message>
        <source>Scheduler Pc</source>
        <translation>Zeitplaner-PC</translation>
    </message>
    <message>
        <source>PC Name</source>
        <translation>PC-Name</translation>
    </message>
    <message>
        <source>Get Current</source>
        <translation>Diesen PC nehmen</translation>
    </message>
    <message>
        <source>New User Defaults</source>
        <translation>Vorgaben für neue Benutzer</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Blinken</translation>
    </message>
    <message>
        <source>PopUp</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>User Send List</source>
        <translation>Sendeliste der Benutzer</translation>
    </message>
    <message>
        <source>Small Form Size</source>
        <translation>Kleines Fenster</translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation>UDP-Port</translation>
    </message>
    <message>
        <source>Shared Network Folder</source>
        <translation>Gemeinsamer Netzwerkordner</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Backup data files</source>
        <translation>Daten&amp;dateien sichern</translation>
    </message>
    <message>
        <source>The backup counter could not be written: %1</source>
        <translation>Der Sicherungszähler konnte nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>corvidel::fraUsrSetup</name>
    <message>
        <source>Find a login</source>
        <translation>Anmeldenamen suchen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Member of Groups</source>
        <translation>Mitglied der Gruppen</translation>
    </message>
    <message>
        <source>Available Groups</source>
        <translation>Verfügbare Gruppen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidel</name>
    <message>
        <source>Msg Stamp</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <source>Msg File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Msg From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Msg To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Msg Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Corvidel is already loaded...<byte value="xd"/><byte value="xd"/>Click the Corvidel icon in your system tray.</source>
        <translation>Corvidel ist bereits geladen...<byte value="xd"/><byte value="xd"/>Klicken Sie auf das Corvidel-Symbol im Systemabschnitt der Kontrollleiste.</translation>
    </message>
    <message>
        <source>Corvidel cannot start: %1. Set XDG_RUNTIME_DIR or mend that folder.</source>
        <translation>Corvidel kann nicht starten: %1. Setzen Sie XDG_RUNTIME_DIR oder reparieren Sie diesen Ordner.</translation>
    </message>
    <message>
        <source>New message from %1</source>
        <translation>Neue Nachricht von %1</translation>
    </message>
    <message>
        <source>Corvidel Admin</source>
        <translation>Corvidel Administrator</translation>
    </message>
    <message>
        <source>Corvidel Client</source>
        <translation>Corvidel Client</translation>
    </message>
    <message>
        <source>There is no message text to send...</source>
        <translation>Es gibt keinen Nachrichtentext zum Senden...</translation>
    </message>
    <message>
        <source>The current message has been already sent...</source>
        <translation>Die aktuelle Nachricht wurde bereits gesendet...</translation>
    </message>
    <message>
        <source>Outgoing Message - Sent</source>
        <translation>Ausgehende Nachricht - Gesendet</translation>
    </message>
    <message>
        <source>A new message is waiting.</source>
        <translation>Eine neue Nachricht wartet.</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelAbout</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelCalendar</name>
    <message>
        <source>Select Scheduled Date</source>
        <translation>Geplantes Datum wählen</translation>
    </message>
    <message>
        <source>Scheduled date</source>
        <translation>Geplantes Datum</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelOpenFile</name>
    <message>
        <source>Message files</source>
        <translation>Nachrichtendateien</translation>
    </message>
    <message>
        <source>Selected file</source>
        <translation>Gewählte Datei</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Delete this file?</source>
        <translation>Diese Datei löschen?</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelPassword</name>
    <message>
        <source>Wrong password. Try again.</source>
        <translation>Falsches Passwort. Bitte noch einmal versuchen.</translation>
    </message>
    <message>
        <source>The system password stored in CorvidelSys.ini is damaged: it is no password hash this program makes, or it asks for far more work than one. The console stays shut.<byte value="xd"/><byte value="xd"/>To set a new password, remove the Password line of the [Main] section from CorvidelSys.ini in the shared data folder; the console then opens without one.</source>
        <translation>Das in CorvidelSys.ini gespeicherte Systemkennwort ist beschädigt: Es ist kein Kennwort-Hash, wie ihn dieses Programm erzeugt, oder er verlangt weit mehr Rechenarbeit als einer davon. Die Konsole bleibt geschlossen.<byte value="xd"/><byte value="xd"/>Um ein neues Kennwort festzulegen, entfernen Sie die Zeile Password im Abschnitt [Main] der CorvidelSys.ini im freigegebenen Datenordner; die Konsole öffnet sich dann ohne Kennwort.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSaveFile</name>
    <message>
        <source>Message files</source>
        <translation>Nachrichtendateien</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>A message file name cannot contain &quot;/&quot;, &quot;..&quot; or control characters...</source>
        <translation>Ein Nachrichtendateiname darf weder &quot;/&quot; noch &quot;..&quot; noch Steuerzeichen enthalten...</translation>
    </message>
    <message>
        <source>This is a sent message file and cannot be replaced...</source>
        <translation>Dies ist eine gesendete Nachrichtendatei und kann nicht ersetzt werden...</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>A message file name cannot contain &quot;|&quot;, blanks at its start or end, or characters other stations cannot read...</source>
        <translation>Ein Nachrichtendateiname darf kein &quot;|&quot;, keine Leerzeichen am Anfang oder Ende und keine Zeichen enthalten, die andere Stationen nicht lesen können...</translation>
    </message>
    <message>
        <source>Replace this file?</source>
        <translation>Diese Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSchedule</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Schedule Message Delivery</source>
        <translation>Nachrichtenzustellung planen</translation>
    </message>
    <message>
        <source>&amp;Once</source>
        <translation>&amp;Einmalig</translation>
    </message>
    <message>
        <source>D&amp;ays</source>
        <translation>Wochen&amp;tage</translation>
    </message>
    <message>
        <source>Dail&amp;y</source>
        <translation>Tägl&amp;ich</translation>
    </message>
    <message>
        <source>Ca&amp;lendar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Scheduler is not active...</source>
        <translation>Der Zeitplaner ist nicht aktiv...</translation>
    </message>
    <message>
        <source>Scheduler is active...</source>
        <translation>Der Zeitplaner ist aktiv...</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>The day of a message sent once, as month/day/year</source>
        <translation>Der Tag einer einmal gesendeten Nachricht, als Monat/Tag/Jahr</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Next Deliveries...</source>
        <translation>Nächste &amp;Zustellungen...</translation>
    </message>
    <message>
        <source>Da&amp;te:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>T&amp;ime:</source>
        <translation>&amp;Uhrzeit:</translation>
    </message>
    <message>
        <source>Close the schedule editor? The schedule not yet added or updated is lost.</source>
        <translation>Den Zeitplan-Editor schließen? Der noch nicht hinzugefügte oder geänderte Zeitplan geht verloren.</translation>
    </message>
    <message>
        <source>Add this scheduled message?</source>
        <translation>Diese geplante Nachricht hinzufügen?</translation>
    </message>
    <message>
        <source>Update this scheduled message?</source>
        <translation>Diese geplante Nachricht ändern?</translation>
    </message>
    <message>
        <source>Delete this scheduled message?</source>
        <translation>Diese geplante Nachricht löschen?</translation>
    </message>
    <message>
        <source>Delete these scheduled messages?</source>
        <translation>Diese geplanten Nachrichten löschen?</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSndMsg</name>
    <message>
        <source>&amp;Computer</source>
        <translation>&amp;Computer</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation>Ausgehende Nachricht</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSystem</name>
    <message>
        <source>Outgoing Message</source>
        <translation>Ausgehende Nachricht</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the console? The changes not yet updated are lost.</source>
        <translation>Die Konsole schließen? Die noch nicht übernommenen Änderungen gehen verloren.</translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelUsrDefaults</name>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>The font size must be a whole number from %1 to %2...</source>
        <translation>Die Schriftgröße muss eine ganze Zahl von %1 bis %2 sein...</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>corvidel::modCorvidel</name>
    <message>
        <source> User Name: %1 </source>
        <translation> Benutzername: %1 </translation>
    </message>
</context>
<context>
    <name>corvidel::modGeneral</name>
    <message>
        <source>Could not find Browser</source>
        <translation>Kein Browser gefunden</translation>
    </message>
    <message>
        <source>Could not find %1</source>
        <translation>%1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Only web and mail links of a message can be opened:</source>
        <translation>Aus einer Nachricht lassen sich nur Web- und E-Mail-Links öffnen:</translation>
    </message>
</context>
<context>
    <name>corvidel::richtext</name>
    <message>
        <source>This message is too large to be shown: &quot;%1&quot; holds %2, and a message is shown up to %3. The file is in the shared Messages folder.</source>
        <translation>Diese Nachricht ist zu groß zum Anzeigen: „%1“ umfasst %2, und eine Nachricht wird bis %3 angezeigt. Die Datei liegt im gemeinsamen Ordner Messages.</translation>
    </message>
</context>
<context>
    <name>corvidel::send</name>
    <message>
        <source>Use this local Corvidel.ini and look nowhere else.</source>
        <translation>Diese lokale Corvidel.ini verwenden und nirgends sonst suchen.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>A login to send to, or @ and a group&apos;s name or number; may be repeated.</source>
        <translation>Ein Anmeldename, an den gesendet wird, oder @ und Name oder Nummer einer Gruppe; mehrfach möglich.</translation>
    </message>
    <message>
        <source>login|@group</source>
        <translation>anmeldename|@gruppe</translation>
    </message>
    <message>
        <source>The message as plain text.</source>
        <translation>Die Nachricht als reiner Text.</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
    <message>
        <source>The message as an RTF file.</source>
        <translation>Die Nachricht als RTF-Datei.</translation>
    </message>
    <message>
        <source>message.rtf</source>
        <translation>nachricht.rtf</translation>
    </message>
    <message>
        <source>The message as a Markdown file (&quot;-&quot;: standard input).</source>
        <translation>Die Nachricht als Markdown-Datei (&quot;-&quot;: Standardeingabe).</translation>
    </message>
    <message>
        <source>The name on the message&apos;s From line.</source>
        <translation>Der Name in der Von-Zeile der Nachricht.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Wait this many seconds for every recipient to read the message.</source>
        <translation>So viele Sekunden warten, bis jeder Empfänger die Nachricht gelesen hat.</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Sends a Corvidel message from a script. Without --text, --file or --markdown the message is read from standard input.</source>
        <translation>Sendet eine Corvidel-Nachricht aus einem Skript. Ohne --text, --file oder --markdown wird die Nachricht von der Standardeingabe gelesen.</translation>
    </message>
    <message>
        <source>The message on standard input is too long.</source>
        <translation>Die Nachricht auf der Standardeingabe ist zu lang.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too long for a message.</source>
        <translation>%1 ist zu lang für eine Nachricht.</translation>
    </message>
    <message>
        <source>%1 is not an RTF file.</source>
        <translation>%1 ist keine RTF-Datei.</translation>
    </message>
    <message>
        <source>The message is empty.</source>
        <translation>Die Nachricht ist leer.</translation>
    </message>
    <message>
        <source>No trusted keys in %1: no receipt can be verified.</source>
        <translation>Keine vertrauenswürdigen Schlüssel in %1: keine Lesebestätigung kann geprüft werden.</translation>
    </message>
    <message>
        <source>%1: unverified receipt (%2), not counted</source>
        <translation>%1: unbestätigte Lesebestätigung (%2), nicht gezählt</translation>
    </message>
    <message>
        <source>%1 read it at %2</source>
        <translation>%1 hat sie gelesen um %2</translation>
    </message>
    <message>
        <source>Not read by: %1</source>
        <translation>Nicht gelesen von: %1</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>--to needs a login or @ and a group.</source>
        <translation>--to braucht einen Anmeldenamen oder @ und eine Gruppe.</translation>
    </message>
    <message>
        <source>A recipient cannot contain &quot;|&quot;: %1</source>
        <translation>Ein Empfänger darf kein &quot;|&quot; enthalten: %1</translation>
    </message>
    <message>
        <source>Name at least one recipient with --to.</source>
        <translation>Mindestens einen Empfänger mit --to nennen.</translation>
    </message>
    <message>
        <source>Give only one of --text, --file and --markdown.</source>
        <translation>Nur eines von --text, --file und --markdown angeben.</translation>
    </message>
    <message>
        <source>--from must be one line.</source>
        <translation>--from muss eine einzige Zeile sein.</translation>
    </message>
    <message>
        <source>--wait-read needs a number of seconds.</source>
        <translation>--wait-read braucht eine Anzahl Sekunden.</translation>
    </message>
    <message>
        <source>No Corvidel.ini found; looked at: %1</source>
        <translation>Keine Corvidel.ini gefunden; gesucht in: %1</translation>
    </message>
    <message>
        <source>The data folder %1 named in %2 cannot be reached.</source>
        <translation>Der in %2 genannte Datenordner %1 ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The user file cannot be read: %1</source>
        <translation>Die Benutzerdatei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The signing key cannot be used: %1</source>
        <translation>Der Signaturschlüssel kann nicht verwendet werden: %1</translation>
    </message>
    <message>
        <source>The group file cannot be read: %1</source>
        <translation>Die Gruppendatei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>No such user or group: %1</source>
        <translation>Kein solcher Benutzer und keine solche Gruppe: %1</translation>
    </message>
    <message>
        <source>Cannot use UDP port %1.</source>
        <translation>Der UDP-Port %1 kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Cannot write the message file in %1: %2</source>
        <translation>Die Nachrichtendatei in %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot write the message file %1: %2</source>
        <translation>Die Nachrichtendatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The message cannot be addressed: %1</source>
        <translation>Die Nachricht kann nicht adressiert werden: %1</translation>
    </message>
    <message>
        <source>The message could not be sent on UDP port %1.</source>
        <translation>Die Nachricht konnte nicht über den UDP-Port %1 gesendet werden.</translation>
    </message>
    <message>
        <source>The sent message is not kept: %1</source>
        <translation>Die gesendete Nachricht wird nicht aufbewahrt: %1</translation>
    </message>
    <message>
        <source>Only %1 of %2 datagrams could be sent.</source>
        <translation>Nur %1 von %2 Datagrammen konnten gesendet werden.</translation>
    </message>
    <message>
        <source>Markdown and RTF files are sent by %1, which cannot be started: %2</source>
        <translation>Markdown- und RTF-Dateien sendet %1, das nicht gestartet werden kann: %2</translation>
    </message>
</context>
<context>
    <name>frmCorvidel</name>
    <message>
        <source>Corvidel</source>
        <translation>Corvidel</translation>
    </message>
    <message>
        <source> Create New Message </source>
        <translation> Neue Nachricht erstellen </translation>
    </message>
    <message>
        <source>Create New Message</source>
        <translation>Neue Nachricht erstellen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source> Open Message </source>
        <translation> Nachricht öffnen </translation>
    </message>
    <message>
        <source>Open Message</source>
        <translation>Nachricht öffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source> Save Message </source>
        <translation> Nachricht speichern </translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation>Nachricht speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source> Print Current Message </source>
        <translation> Aktuelle Nachricht drucken </translation>
    </message>
    <message>
        <source>Print Current Message</source>
        <translation>Aktuelle Nachricht drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source> Cut Text </source>
        <translation> Text ausschneiden </translation>
    </message>
    <message>
        <source>Cut Text</source>
        <translation>Text ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source> Copy Text </source>
        <translation> Text kopieren </translation>
    </message>
    <message>
        <source>Copy Text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source> Paste Text </source>
        <translation> Text einfügen </translation>
    </message>
    <message>
        <source>Paste Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source> Delete Text </source>
        <translation> Text löschen </translation>
    </message>
    <message>
        <source>Delete Text</source>
        <translation>Text löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source> Set/Cancel Text Bold</source>
        <translation> Fettschrift ein/aus</translation>
    </message>
    <message>
        <source>Set/Cancel Text Bold</source>
        <translation>Fettschrift ein/aus</translation>
    </message>
    <message>
        <source>B</source>
        <translation>F</translation>
    </message>
    <message>
        <source> Set/Cancel Text Italic </source>
        <translation> Kursivschrift ein/aus </translation>
    </message>
    <message>
        <source>Set/Cancel Text Italic</source>
        <translation>Kursivschrift ein/aus</translation>
    </message>
    <message>
        <source>I</source>
        <translation>K</translation>
    </message>
    <message>
        <source> Set/Cancel Text Underline </source>
        <translation> Unterstreichen ein/aus </translation>
    </message>
    <message>
        <source>Set/Cancel Text Underline</source>
        <translation>Unterstreichen ein/aus</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source> Set/Cancel Text Bullet </source>
        <translation> Aufzählungszeichen ein/aus </translation>
    </message>
    <message>
        <source>Set/Cancel Text Bullet</source>
        <translation>Aufzählungszeichen ein/aus</translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source> Align Text Left </source>
        <translation> Text links ausrichten </translation>
    </message>
    <message>
        <source>Align Text Left</source>
        <translation>Text links ausrichten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source> Align Text Center </source>
        <translation> Text zentrieren </translation>
    </message>
    <message>
        <source>Align Text Center</source>
        <translation>Text zentrieren</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source> Align Text Right </source>
        <translation> Text rechts ausrichten </translation>
    </message>
    <message>
        <source>Align Text Right</source>
        <translation>Text rechts ausrichten</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source> Set Font size </source>
        <translation> Schriftgröße festlegen </translation>
    </message>
    <message>
        <source>Set Font size</source>
        <translation>Schriftgröße festlegen</translation>
    </message>
    <message>
        <source> Set Text Color </source>
        <translation> Textfarbe festlegen </translation>
    </message>
    <message>
        <source>Set Text Color</source>
        <translation>Textfarbe festlegen</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source> Clear Message </source>
        <translation> Nachricht leeren </translation>
    </message>
    <message>
        <source>Clear Message</source>
        <translation>Nachricht leeren</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source> Exit </source>
        <translation> Beenden </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation>Ausgehende Nachricht</translation>
    </message>
    <message>
        <source>Incoming Message</source>
        <translation>Eingehende Nachricht</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>&amp;Font Size...</source>
        <translation>&amp;Schriftgröße...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;User Defaults</source>
        <translation>Benutzer&amp;vorgaben</translation>
    </message>
    <message>
        <source>&amp;Send Message</source>
        <translation>&amp;Nachricht senden</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Sc&amp;heduler</source>
        <translation>&amp;Zeitplaner</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>1&amp;0</source>
        <translation>1&amp;0</translation>
    </message>
    <message>
        <source>1&amp;2</source>
        <translation>1&amp;2</translation>
    </message>
    <message>
        <source>1&amp;4</source>
        <translation>1&amp;4</translation>
    </message>
    <message>
        <source>1&amp;8</source>
        <translation>1&amp;8</translation>
    </message>
    <message>
        <source>&amp;24</source>
        <translation>&amp;24</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>Bu&amp;llet</source>
        <translation>&amp;Aufzählung</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source> Send Current Message </source>
        <translation> Aktuelle Nachricht senden </translation>
    </message>
    <message>
        <source>Send Current Message</source>
        <translation>Aktuelle Nachricht senden</translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation>&amp;Nachricht</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Corvidel b&amp;eenden</translation>
    </message>
</context>
<context>
    <name>frmCorvidelAbout</name>
    <message>
        <source>About Corvidel</source>
        <translation>Über Corvidel</translation>
    </message>
    <message>
        <source>eMail support:</source>
        <translation>Unterstützung per E-Mail:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>frmCorvidelOpenFile</name>
    <message>
        <source>Open Message File</source>
        <translation>Nachrichtendatei öffnen</translation>
    </message>
    <message>
        <source>Selected file:</source>
        <translation>Gewählte Datei:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Show instant message files</source>
        <translation>Dateien der Sofortnachrichten zeigen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmCorvidelPassword</name>
    <message>
        <source>System Password</source>
        <translation>Systempasswort</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation>&amp;Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmCorvidelSaveFile</name>
    <message>
        <source>Save Message File</source>
        <translation>Nachrichtendatei speichern</translation>
    </message>
    <message>
        <source>Save file as:</source>
        <translation>Datei speichern als:</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmCorvidelSelColor</name>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmCorvidelSndMsg</name>
    <message>
        <source>Send Message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmCorvidelSystem</name>
    <message>
        <source>Global Co&amp;nfiguration</source>
        <translation>Globale &amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Group Definitions</source>
        <translation>&amp;Gruppendefinitionen</translation>
    </message>
    <message>
        <source>By default, any user not in the Corvidel database will receive messages sent to the group &apos;All Users&apos;.</source>
        <translation>Jeder Benutzer, der nicht in der Corvidel-Datenbank steht, erhält Nachrichten an die Gruppe &apos;All Users&apos;.</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Use&amp;r Profiles</source>
        <translation>Benutzer&amp;profile</translation>
    </message>
    <message>
        <source>Total Profiles - 0</source>
        <translation>Profile insgesamt - 0</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldename</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Blinken</translation>
    </message>
    <message>
        <source>PopUp</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Send Individual Message</source>
        <translation>Einzelnachricht senden</translation>
    </message>
    <message>
        <source>Use Small Form Size</source>
        <translation>Kleines Fenster verwenden</translation>
    </message>
    <message>
        <source>Move groups</source>
        <translation>Gruppen verschieben</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;LAN PC Control</source>
        <translation>&amp;LAN-PC-Steuerung</translation>
    </message>
    <message>
        <source>Configuration pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
    <message>
        <source>Find profile</source>
        <translation>Profil suchen</translation>
    </message>
    <message>
        <source>Selects the first profile whose login starts with what is typed</source>
        <translation>Wählt das erste Profil, dessen Anmeldename mit dem Eingegebenen beginnt</translation>
    </message>
    <message>
        <source>User profiles</source>
        <translation>Benutzerprofile</translation>
    </message>
    <message>
        <source>Member of groups</source>
        <translation>Mitglied der Gruppen</translation>
    </message>
    <message>
        <source>Moves the selected groups to the other list</source>
        <translation>Verschiebt die ausgewählten Gruppen in die andere Liste</translation>
    </message>
    <message>
        <source>Available groups</source>
        <translation>Verfügbare Gruppen</translation>
    </message>
    <message>
        <source>System Configuration</source>
        <translation>Systemkonfiguration</translation>
    </message>
</context>
<context>
    <name>frmCorvidelUsrDefaults</name>
    <message>
        <source>User Defaults</source>
        <translation>Benutzervorgaben</translation>
    </message>
    <message>
        <source>Default Send Type</source>
        <translation>Standardempfänger</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Incoming Message Sound</source>
        <translation>Klang für eingehende Nachrichten</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Ab&amp;spielen</translation>
    </message>
    <message>
        <source>Default Message Text</source>
        <translation>Standardtext der Nachrichten</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
</TS>
