<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Relay</name>
    <message>
        <source>Settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings: site &quot;%1&quot;, broker %2 (%3), message files %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plain text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>carried</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not carried</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP port %1: can listen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP port %1: cannot listen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The probe did not come back within 10 seconds: check the broker&apos;s ACL for this user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection within 10 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to %1:%2 as %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribed to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probe published and received: the relay can work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel relay: carries the datagrams of this subnet to other subnets and offices through an MQTT broker, and theirs to this one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use this local Corvidel.ini.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the broker&apos;s login and certificates from this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow a plain-text connection to a broker outside this machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect, subscribe, publish a probe, say what works and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For tests: the first delay before connecting again, in milliseconds (1000).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>Corvidel scheduler service: answers the scheduler query and delivers scheduled messages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use this local Corvidel.ini.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the deliveries due in the next HOURS (24 unless given) and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After a restart, still deliver what fell due up to this many minutes ago (10).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For tests: run the service&apos;s clock this many seconds ahead (negative: behind).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --list: how many hours ahead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[HOURS]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>Use this local Corvidel.ini and look nowhere else.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show no dialogs: write their texts to standard error and take their first button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make this user&apos;s signing key for control commands and print the line that stations add to their trusted-keys file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --new-signing-key: replace an existing key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the trusted-keys line of this user&apos;s signing key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel LAN messaging station.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made %1. Add this line to the trusted-keys file of each station:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ArrivalNotice</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ColorGrid</name>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Olive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red %1, green %2, blue %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::EditorCommands</name>
    <message>
        <source>Outgoing Message - New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no message file to save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no outgoing message to print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no incoming message to print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print outgoing message?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print incoming message?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::Fault</name>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such control action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cryptography library cannot start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of memory while hashing the password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Error # %2<byte value="xd"/>%3</source>
        <extracomment>%1 names the procedure, %2 the error number (with its leading blank), %3 the description.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside its folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File too large</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::MenuCommands</name>
    <message>
        <source>The Corvidel manual is not installed on this computer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent &amp;Messages...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Corvidel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send Message...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Corvidel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::MessageStore</name>
    <message>
        <source>This message has expired or is unreachable...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Message from %1, %2 @ %3</source>
        <extracomment>%1 is the sender, %2 the date, %3 the time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unverified sender: this message carries no valid signature of a trusted administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Message %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, unverified sender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sender could not be verified: this message carries no valid signature of a trusted administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - sender not verified</source>
        <extracomment>%1 is the frame&apos;s caption: &quot;Incoming Message from ...&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: unverified sender</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::NextDeliveries</name>
    <message>
        <source>Next Deliveries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliveries of the next seven days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What %1 delivers in the next seven days, while it runs. Marked deliveries will not reach anyone.</source>
        <extracomment>%1 is the scheduler PC&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scheduler PC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::RecipientPicker</name>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clea&amp;r All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selec&amp;t All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The groups or logins to send to; the selected rows receive the message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects the first name in the list that starts with what is typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::RemoteControl</name>
    <message>
        <source>System Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleList</name>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No station can be sent this file name: it holds &quot;|&quot;, blanks at its start or end, or characters other stations cannot read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message file is missing: nothing is delivered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An instant message file: save it under a name of its own.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleMessageFiles</name>
    <message>
        <source>Sho&amp;w instant message files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of the message file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve a Copy As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file name is not valid text; rename the file to schedule it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This schedule sends the file of a message sent at once (an instant message file). Save a copy under a name of its own, so that it is kept apart from the sent messages.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleSummary</name>
    <message>
        <source>Once on %1 (%2) at %3</source>
        <extracomment>%1 is the date, %2 its weekday, %3 the time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 at %2</source>
        <extracomment>%1 lists the weekdays, %2 is the time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::ScheduleTimeBoxes</name>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM or PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the hour, minute or AM/PM field last entered up or down</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::SentMessagesWindow</name>
    <message>
        <source>Sent messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each message sent from here, one row per recipient, with when it was read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unverified receipt %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::StartUp</name>
    <message>
        <source>The local Corvidel.ini file is missing.  The program will exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local Corvidel.ini file DataPath entry is not defined, or contains an invalid entry.  The program will exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Winsock port is not defined, or contains an invalid entry.  Check the Public CorvidelSys.ini file.  The program will exit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::console</name>
    <message>
        <source>file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Log-Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Shut-Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Dialog Message Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application file required...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wav file required...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message text required...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup data files have been created in the shared Corvidel\backup folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not copied:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user profile already exist...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Profiles - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPD Socket must be a numeric value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password did not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control password did not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg Retention Days must be a numeric value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stations: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control datagrams sent: %1, signed with this station&apos;s key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control datagrams sent: %1, unsigned: workstations that trust keys will ignore them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: %1; the journal says why.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Corvidel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talking Character Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was deleted at another console meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was deleted at another console meanwhile, and its place now holds the profile &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; was changed at another console or by its own station meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was saved. The list now shows the profiles as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another console renamed these groups meanwhile; nothing was saved:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group %1: %2 is now %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page now shows the groups as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The control character %1 in &quot;%2&quot; cannot be stored in a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The character &quot;%1&quot; (%2) in &quot;%3&quot; cannot be stored: the shared files hold only the Western European characters of Windows-1252.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A login cannot hold the character &quot;|&quot;: it separates the fields of every message sent, so nothing could reach &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data files could not all be backed up in the shared Corvidel\backup folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup counter was not moved on: the next backup makes this generation again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password of blanks only cannot be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform the function?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add this user profile?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update this user profile?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this user profile?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update global groups?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update global system configuration?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::fraControl</name>
    <message>
        <source>Control Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program to run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound file to play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclamation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message box text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balloon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words the character speaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try It</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable control message on this PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::fraGlobalGroups</name>
    <message>
        <source>Members of</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group whose members are listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No profile is in this group.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::fraSystem</name>
    <message>
        <source>No system password is set: anyone can open this console.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set a Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 hr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24 hr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Configuration Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAN PC Control Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retention Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the newest message first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduler Pc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PC Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New User Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PopUp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Send List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Form Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Network Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Backup data files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup counter could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::fraUsrSetup</name>
    <message>
        <source>Find a login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member of Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidel</name>
    <message>
        <source>Msg Stamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel is already loaded...<byte value="xd"/><byte value="xd"/>Click the Corvidel icon in your system tray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel cannot start: %1. Set XDG_RUNTIME_DIR or mend that folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New message from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvidel Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no message text to send...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current message has been already sent...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message - Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new message is waiting.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelAbout</name>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelCalendar</name>
    <message>
        <source>Select Scheduled Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelOpenFile</name>
    <message>
        <source>Message files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this file?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelPassword</name>
    <message>
        <source>Wrong password. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system password stored in CorvidelSys.ini is damaged: it is no password hash this program makes, or it asks for far more work than one. The console stays shut.<byte value="xd"/><byte value="xd"/>To set a new password, remove the Password line of the [Main] section from CorvidelSys.ini in the shared data folder; the console then opens without one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSaveFile</name>
    <message>
        <source>Message files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A message file name cannot contain &quot;/&quot;, &quot;..&quot; or control characters...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a sent message file and cannot be replaced...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A message file name cannot contain &quot;|&quot;, blanks at its start or end, or characters other stations cannot read...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace this file?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSchedule</name>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule Message Delivery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;ays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dail&amp;y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;lendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduler is not active...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduler is active...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The day of a message sent once, as month/day/year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Deliveries...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Da&amp;te:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;ime:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the schedule editor? The schedule not yet added or updated is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add this scheduled message?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update this scheduled message?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this scheduled message?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete these scheduled messages?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSndMsg</name>
    <message>
        <source>&amp;Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelSystem</name>
    <message>
        <source>Outgoing Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the console? The changes not yet updated are lost.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::frmCorvidelUsrDefaults</name>
    <message>
        <source>Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The font size must be a whole number from %1 to %2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::modCorvidel</name>
    <message>
        <source> User Name: %1 </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::modGeneral</name>
    <message>
        <source>Could not find Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only web and mail links of a message can be opened:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::richtext</name>
    <message>
        <source>This message is too large to be shown: &quot;%1&quot; holds %2, and a message is shown up to %3. The file is in the shared Messages folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvidel::send</name>
    <message>
        <source>Use this local Corvidel.ini and look nowhere else.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A login to send to, or @ and a group&apos;s name or number; may be repeated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>login|@group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message as plain text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message as an RTF file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>message.rtf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message as a Markdown file (&quot;-&quot;: standard input).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name on the message&apos;s From line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait this many seconds for every recipient to read the message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sends a Corvidel message from a script. Without --text, --file or --markdown the message is read from standard input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message on standard input is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is too long for a message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an RTF file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No trusted keys in %1: no receipt can be verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unverified receipt (%2), not counted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 read it at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not read by: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--to needs a login or @ and a group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A recipient cannot contain &quot;|&quot;: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name at least one recipient with --to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give only one of --text, --file and --markdown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from must be one line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--wait-read needs a number of seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Corvidel.ini found; looked at: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder %1 named in %2 cannot be reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user file cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signing key cannot be used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group file cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such user or group: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot use UDP port %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the message file in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the message file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message cannot be addressed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be sent on UDP port %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sent message is not kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only %1 of %2 datagrams could be sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown and RTF files are sent by %1, which cannot be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidel</name>
    <message>
        <source>Corvidel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Create New Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Open Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Save Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Print Current Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Current Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Cut Text </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Copy Text </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Paste Text </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Delete Text </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set/Cancel Text Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set/Cancel Text Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set/Cancel Text Italic </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set/Cancel Text Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set/Cancel Text Underline </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set/Cancel Text Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set/Cancel Text Bullet </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set/Cancel Text Bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Align Text Left </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Text Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Align Text Center </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Text Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Align Text Right </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Text Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set Font size </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Set Text Color </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Text Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Clear Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Exit </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outgoing Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font Size...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sc&amp;heduler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&amp;0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&amp;2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&amp;4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&amp;8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;24</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bu&amp;llet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Send Current Message </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Current Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelAbout</name>
    <message>
        <source>About Corvidel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eMail support:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelOpenFile</name>
    <message>
        <source>Open Message File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show instant message files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelPassword</name>
    <message>
        <source>System Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Accept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelSaveFile</name>
    <message>
        <source>Save Message File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save file as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelSelColor</name>
    <message>
        <source>Text Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelSndMsg</name>
    <message>
        <source>Send Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelSystem</name>
    <message>
        <source>Global Co&amp;nfiguration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Group Definitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By default, any user not in the Corvidel database will receive messages sent to the group &apos;All Users&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use&amp;r Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Profiles - 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PopUp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Individual Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Small Form Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;LAN PC Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects the first profile whose login starts with what is typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member of groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the selected groups to the other list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmCorvidelUsrDefaults</name>
    <message>
        <source>User Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Send Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incoming Message Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Message Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
