<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Accessibility</name>
    <message>
        <source>Blocked Popups</source>
        <translation>Blockierte Pop-ups</translation>
    </message>
    <message>
        <source>Spywares Found</source>
        <translation>Gefundene Spyware</translation>
    </message>
    <message>
        <source>Security Threats Detected</source>
        <translation>Erkannte Sicherheitsbedrohungen</translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation>CPU-Auslastung</translation>
    </message>
    <message>
        <source>CPU Usage per Minute</source>
        <translation>CPU-Auslastung pro Minute</translation>
    </message>
    <message>
        <source>RAM Usage</source>
        <translation>RAM-Belegung</translation>
    </message>
    <message>
        <source>Page File Usage</source>
        <translation>Belegung der Auslagerung</translation>
    </message>
    <message>
        <source>Network Usage</source>
        <translation>Netzwerkauslastung</translation>
    </message>
    <message>
        <source>Network Usage per Minute</source>
        <translation>Netzwerkauslastung pro Minute</translation>
    </message>
    <message>
        <source>Disk Read Load</source>
        <translation>Lesende Festplattenlast</translation>
    </message>
    <message>
        <source>Disk Write Load</source>
        <translation>Schreibende Festplattenlast</translation>
    </message>
    <message>
        <source>Disk Load per Minute</source>
        <translation>Festplattenlast pro Minute</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>%1 %2 %, limit %3 %</source>
        <translation>%1 %2 %, Grenze %3 %</translation>
    </message>
    <message>
        <source>%1 %2 %</source>
        <translation>%1 %2 %</translation>
    </message>
</context>
<context>
    <name>Columns</name>
    <message>
        <source>Popup Title</source>
        <translation>Titel des Pop-ups</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeitpunkt</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Executable</source>
        <translation>Programmdatei</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Systemstart</translation>
    </message>
    <message>
        <source>Startup Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Programm</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Manual: %1</source>
        <translation>Handbuch: %1</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Syntax:</translation>
    </message>
    <message>
        <source>  (no argument)  start, or show the running instance
  traybar        start hidden behind the tray icon (used by the autostart entry)
  restore        undo the program&apos;s system changes and end
</source>
        <translation>  (nichts)       starten oder das laufende Programm zeigen
  traybar        verborgen hinter dem Symbol im Infobereich starten (für den Autostart)
  restore        die Änderungen des Programms am System rückgängig machen und enden
</translation>
    </message>
    <message>
        <source>  --monitor      print the smoothed loads every MS milliseconds (default 500), N times or
                 until ended, without a window: milliseconds since start, CPU, RAM, PAGE
                 (RAM and swap together), NET, DISK_R, DISK_W, DISK_T in percent,
                 received bits per second, and the read and write peaks in bytes per
                 second, separated by tabs; status 1 when the output is closed
</source>
        <translation>  --monitor      die geglätteten Lasten alle MS Millisekunden (Vorgabe 500) ausgeben, N-mal
                 oder bis zum Abbruch, ohne Fenster: Millisekunden seit dem Start, CPU, RAM,
                 PAGE (RAM und Auslagerung zusammen), NET, DISK_R, DISK_W, DISK_T in Prozent,
                 empfangene Bits pro Sekunde und die Lese- und Schreibspitzen in Bytes pro
                 Sekunde, durch Tabulatoren getrennt; Status 1, wenn die Ausgabe geschlossen
                 wird
</translation>
    </message>
    <message>
        <source>  --processes    look at the processes twice, MS milliseconds apart (default 500), and
                 print one line per process: PID, STATE (2 new, 1 changed, 0 unchanged),
                 PRIORITY, THREADS, CPU in percent of all processors, MEM (resident
                 bytes), STARTED (local time with its offset from UTC), WINDOWS, PATH and
                 NAME, separated by tabs
</source>
        <translation>  --processes    die Prozesse zweimal im Abstand von MS Millisekunden (Vorgabe 500) betrachten
                 und je Prozess eine Zeile ausgeben: PID, STATE (2 neu, 1 geändert, 0
                 unverändert), PRIORITY, THREADS, CPU in Prozent aller Prozessoren, MEM (Bytes
                 im Arbeitsspeicher), STARTED (Ortszeit mit ihrem Abstand zu UTC), WINDOWS,
                 PATH und NAME, durch Tabulatoren getrennt
</translation>
    </message>
    <message>
        <source>  --autostart    print the programs started at log-on and those switched off: ID, ENABLED,
                 ROOT (user or system), KEY (the autostart folder), VALUE, COMMAND
</source>
        <translation>  --autostart    die bei der Anmeldung gestarteten und die abgeschalteten Programme ausgeben:
                 ID, ENABLED, ROOT (user oder system), KEY (der Autostart-Ordner), VALUE,
                 COMMAND
</translation>
    </message>
    <message>
        <source>  --action       act once: CMD is start, stop, priority, inc, dec (ID a process; ARG
                 realtime, high, normal or low for priority), close, max, norm, min,
                 show, hide (ID a window), disable, enable, remove (ID an autostart
                 entry) or add (ARG a command line)
</source>
        <translation>  --action       einmal handeln: CMD ist start, stop, priority, inc, dec (ID ein Prozess; ARG
                 realtime, high, normal oder low für priority), close, max, norm, min, show,
                 hide (ID ein Fenster), disable, enable, remove (ID ein Autostart-Eintrag)
                 oder add (ARG eine Befehlszeile)
</translation>
    </message>
    <message>
        <source>  --optimize     optimize the Internet (TCP/IP) or browser (Firefox) settings for the
                 connection chosen in the window, or restore them when they were
                 optimized, and print the steps and results; status 1 when it failed or
                 needs administrator rights
</source>
        <translation>  --optimize     die Internet- (TCP/IP) oder Browsereinstellungen (Firefox) für die im Fenster
                 gewählte Verbindung optimieren oder, wenn sie schon optimiert sind,
                 wiederherstellen, und die Schritte und Ergebnisse ausgeben; Status 1, wenn es
                 misslang oder Administratorrechte braucht
</translation>
    </message>
    <message>
        <source>  --free-ram     recover RAM as the window&apos;s &quot;Free RAM&quot; does (three passes with --deep)
                 and print each finished step and &quot;RAM Recovered: N MB&quot;; Ctrl+C stops it
                 early (memory is given back and the result printed), status 1 then
</source>
        <translation>  --free-ram     Arbeitsspeicher freigeben wie &quot;Speicher freigeben&quot; im Fenster (drei Durchgänge
                 mit --deep) und jeden fertigen Schritt und &quot;Freigegebener Speicher: N MB&quot;
                 ausgeben; Strg+C bricht früher ab (der Speicher wird zurückgegeben und das
                 Ergebnis ausgegeben), dann mit Status 1
</translation>
    </message>
    <message>
        <source>  --disk-test    write a 256 MB file in DIR (default: the program&apos;s folder), push it out of
                 the file cache and read it back; print each step, then &quot;Write speed: N
                 MB/s&quot; and &quot;Read speed: N MB/s&quot;; status 1 when the test could not run
</source>
        <translation>  --disk-test    eine Datei von 256 MB in DIR schreiben (Vorgabe: der Ordner des Programms),
                 sie aus dem Dateicache verdrängen und wieder lesen; jeden Schritt ausgeben,
                 dann &quot;Schreibgeschwindigkeit: N MB/s&quot; und &quot;Lesegeschwindigkeit: N MB/s&quot;;
                 Status 1, wenn der Test nicht laufen konnte
</translation>
    </message>
    <message>
        <source>  --speed-test   measure the download speed from the speed-test server of links.ini (or
                 the built-in one) as the window&apos;s &quot;Detect Internet Speed&quot; does; print each
                 step, then &quot;Current Bandwidth: N Kbps&quot; or &quot;Unable to Connect to Server&quot;
                 (status 1)
</source>
        <translation>  --speed-test   die Download-Geschwindigkeit vom Speedtest-Server aus links.ini (oder dem
                 eingebauten) messen wie &quot;Geschwindigkeit messen&quot; im Fenster; jeden Schritt
                 ausgeben, dann &quot;Aktuelle Bandbreite: N kbit/s&quot; oder &quot;Keine Verbindung zum
                 Server&quot; (Status 1)
</translation>
    </message>
    <message>
        <source>  --overview     print the System Overview as the Overview page shows it: the system, its
                 memory, processor and connections, and up to three recommended actions
                 for the choices saved in settings.dat
</source>
        <translation>  --overview     die Systemübersicht ausgeben, wie die Seite Übersicht sie zeigt: das System,
                 sein Speicher, Prozessor und Verbindungen und bis zu drei empfohlene
                 Maßnahmen für die in settings.dat gespeicherte Auswahl
</translation>
    </message>
    <message>
        <source>  --metrics      serve the loads, memory, disk peaks, processes and the program&apos;s own use
                 in Prometheus&apos; text format at http://ADDR:PORT/metrics (default
                 127.0.0.1:9587), sampled every MS milliseconds (default 500), until ended;
                 an address other than loopback needs --token-file, a file whose first
                 line is the bearer token every request must bring; status 2 when it
                 cannot listen
</source>
        <translation>  --metrics      die Lasten, den Speicher, die Festplattenspitzen, die Prozesse und den
                 eigenen Verbrauch im Textformat von Prometheus unter http://ADDR:PORT/metrics
                 anbieten (Vorgabe 127.0.0.1:9587), alle MS Millisekunden gemessen (Vorgabe
                 500), bis zum Abbruch; eine Adresse außer Loopback braucht --token-file, eine
                 Datei, deren erste Zeile das Bearer-Token ist, das jede Anfrage mitbringen
                 muss; Status 2, wenn es nicht lauschen kann
</translation>
    </message>
    <message>
        <source>  --metrics-textfile  write the same text to PATH after every cycle (atomically, for
                 node_exporter&apos;s textfile collector)
</source>
        <translation>  --metrics-textfile  denselben Text nach jedem Durchgang nach PATH schreiben (atomar, für den
                 Textfile-Collector von node_exporter)
</translation>
    </message>
    <message>
        <source>  --describe     print, for each program name or path, its file name, description and
                 keywords from the process description database (a description the
                 program&apos;s own files give ends with &quot;*&quot;), separated by tabs; status 1
                 when the database cannot be read
</source>
        <translation>  --describe     für jeden Programmnamen oder Pfad seinen Dateinamen, seine Beschreibung und
                 Stichwörter aus der Datenbank der Prozessbeschreibungen ausgeben (eine
                 Beschreibung aus den eigenen Dateien des Programms endet mit &quot;*&quot;), durch
                 Tabulatoren getrennt; Status 1, wenn die Datenbank nicht lesbar ist
</translation>
    </message>
    <message>
        <source>
  --help, -h     this help; after a mode&apos;s word, that mode&apos;s help
  --version, -V  the version, its copyright and licence
  --no-header    leave out the header line of a table (--monitor,
                 --processes, --autostart, --describe)
  Options take their value as --name VALUE or --name=VALUE, before or
  after the mode&apos;s word; &quot;--&quot; ends the options.
</source>
        <translation>
  --help, -h     diese Hilfe; nach dem Wort eines Modus dessen Hilfe
  --version, -V  die Version, ihr Copyright und ihre Lizenz
  --no-header    die Kopfzeile einer Tabelle weglassen (--monitor,
                 --processes, --autostart, --describe)
  Optionen nehmen ihren Wert als --name WERT oder --name=WERT, vor oder
  nach dem Wort des Modus; &quot;--&quot; beendet die Optionen.
</translation>
    </message>
</context>
<context>
    <name>Lists</name>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Cable/DSL</source>
        <translation>Kabel/DSL</translation>
    </message>
    <message>
        <source>LAN/Fiber</source>
        <translation>LAN/Glasfaser</translation>
    </message>
    <message>
        <source>Kbps</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Mbit/s</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Warning: Page File Usage is %1%</source>
        <translation>Warnung: Die Auslagerung ist zu %1 % belegt</translation>
    </message>
    <message>
        <source>settings not saved: %1</source>
        <translation>Einstellungen nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Unable to Access Process Database</source>
        <translation>Kein Zugriff auf die Prozessdatenbank</translation>
    </message>
    <message>
        <source>The process database is missing.</source>
        <translation>Die Prozessdatenbank fehlt.</translation>
    </message>
    <message>
        <source>the allowed pop-ups were not saved: %1</source>
        <translation>die erlaubten Pop-ups wurden nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>Operations</name>
    <message>
        <source>Automatic RAM Recovery</source>
        <translation>Automatische Speicherfreigabe</translation>
    </message>
    <message>
        <source>Automatic Crash Recovery</source>
        <translation>Automatische Absturzhilfe</translation>
    </message>
    <message>
        <source>Testing Disk Performance</source>
        <translation>Festplatte wird getestet</translation>
    </message>
    <message>
        <source>Detecting Internet Speed</source>
        <translation>Geschwindigkeit wird gemessen</translation>
    </message>
    <message>
        <source>Scanning System for Spywares and Adwares</source>
        <translation>Suche nach Spyware und Adware</translation>
    </message>
    <message>
        <source>Optimizing Startup Settings</source>
        <translation>Autostart wird optimiert</translation>
    </message>
    <message>
        <source> (Pass %1/%2)</source>
        <translation> (Durchgang %1/%2)</translation>
    </message>
    <message>
        <source>Locking Free Pages</source>
        <translation>Freie Seiten sperren</translation>
    </message>
    <message>
        <source>Reallocating Used Pages </source>
        <translation>Belegte Seiten verschieben </translation>
    </message>
    <message>
        <source>Reallocating Used Pages %1%</source>
        <translation>Belegte Seiten verschieben %1 %</translation>
    </message>
    <message>
        <source>Releasing All Pages </source>
        <translation>Alle Seiten freigeben </translation>
    </message>
    <message>
        <source>RAM Recovered: %1 MB</source>
        <translation>Freigegebener Speicher: %1 MB</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Unable to Connect to Server</source>
        <translation>Keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Current Bandwidth: %1</source>
        <translation>Aktuelle Bandbreite: %1</translation>
    </message>
    <message>
        <source>Security Threat Detected</source>
        <translation>Sicherheitsbedrohung erkannt</translation>
    </message>
    <message>
        <source>Removing Spywares</source>
        <translation>Spionageprogramme werden entfernt</translation>
    </message>
    <message>
        <source>Not enough free disk space</source>
        <translation>Nicht genug freier Speicherplatz</translation>
    </message>
    <message>
        <source>Unable to Create Test File</source>
        <translation>Testdatei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Testing Write Speed </source>
        <translation>Schreibgeschwindigkeit messen </translation>
    </message>
    <message>
        <source>Testing Write Speed %1%</source>
        <translation>Schreibgeschwindigkeit messen %1 %</translation>
    </message>
    <message>
        <source>Clearing File Cache </source>
        <translation>Dateicache leeren </translation>
    </message>
    <message>
        <source>Clearing File Cache %1%</source>
        <translation>Dateicache leeren %1 %</translation>
    </message>
    <message>
        <source>Testing Read Speed %1%</source>
        <translation>Lesegeschwindigkeit messen %1 %</translation>
    </message>
    <message>
        <source>Reading from Disk </source>
        <translation>Von der Festplatte lesen </translation>
    </message>
    <message>
        <source>Connecting to Remote Host</source>
        <translation>Verbindung zum Server aufbauen</translation>
    </message>
    <message>
        <source>Detecting Bandwidth</source>
        <translation>Bandbreite messen</translation>
    </message>
    <message>
        <source>Detecting Bandwidth %1%</source>
        <translation>Bandbreite messen %1 %</translation>
    </message>
    <message>
        <source>Closing Network Connections</source>
        <translation>Netzwerkverbindungen schließen</translation>
    </message>
    <message>
        <source>Switching On Autostart Entries</source>
        <translation>Autostart-Einträge einschalten</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiteres</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>No Desktop Shell Found to Restart</source>
        <translation>Keine Desktop-Shell zum Neustarten gefunden</translation>
    </message>
    <message>
        <source>Desktop Shell not Restarted: it would End the Session</source>
        <translation>Desktop-Shell nicht neu gestartet: das würde die Sitzung beenden</translation>
    </message>
    <message>
        <source>Unable to Restart the Desktop Shell</source>
        <translation>Desktop-Shell kann nicht neu gestartet werden</translation>
    </message>
    <message>
        <source>Gathering Information</source>
        <translation>Informationen sammeln</translation>
    </message>
    <message>
        <source>Terminating Suspicious Processes</source>
        <translation>Verdächtige Prozesse beenden</translation>
    </message>
    <message>
        <source>Terminating Suspicious Processes %1%</source>
        <translation>Verdächtige Prozesse beenden %1 %</translation>
    </message>
    <message>
        <source>Recovering CPU Resources</source>
        <translation>Prozessorleistung zurückholen</translation>
    </message>
    <message>
        <source>Recovering CPU Resources %1%</source>
        <translation>Prozessorleistung zurückholen %1 %</translation>
    </message>
    <message>
        <source>Restarting System Shell</source>
        <translation>Desktop-Shell neu starten</translation>
    </message>
    <message>
        <source>Stopped %1 (%2)</source>
        <translation>Beendet: %1 (%2)</translation>
    </message>
    <message>
        <source>Unable to Stop %1 (%2)</source>
        <translation>Nicht beendet: %1 (%2)</translation>
    </message>
    <message>
        <source>Crash Recovery Completed</source>
        <translation>Absturzhilfe abgeschlossen</translation>
    </message>
    <message>
        <source>Your Internet Settings have been Optimized for: %1</source>
        <translation>Ihre Interneteinstellungen sind jetzt optimiert für: %1</translation>
    </message>
    <message>
        <source>Your Original Internet Settings have been Restored</source>
        <translation>Ihre ursprünglichen Interneteinstellungen sind wiederhergestellt</translation>
    </message>
    <message>
        <source>The new settings are in effect now.</source>
        <translation>Die neuen Einstellungen gelten ab sofort.</translation>
    </message>
    <message>
        <source>Updating Network Settings</source>
        <translation>Netzwerkeinstellungen schreiben</translation>
    </message>
    <message>
        <source>Your Browser Settings have been Optimized for: %1</source>
        <translation>Ihre Browsereinstellungen sind jetzt optimiert für: %1</translation>
    </message>
    <message>
        <source>Your Original Browser Settings have been Restored</source>
        <translation>Ihre ursprünglichen Browsereinstellungen sind wiederhergestellt</translation>
    </message>
    <message>
        <source>You must restart your Browser to use the new settings!</source>
        <translation>Starten Sie den Browser neu, damit die neuen Einstellungen gelten!</translation>
    </message>
    <message>
        <source>Updating Firefox Settings</source>
        <translation>Firefox-Einstellungen schreiben</translation>
    </message>
    <message>
        <source>Administrator rights are needed to change these settings.</source>
        <translation>Für diese Einstellungen sind Administratorrechte nötig.</translation>
    </message>
    <message>
        <source>Choose your connection type on the Internet page first.</source>
        <translation>Wählen Sie zuerst auf der Seite „Internet“ Ihre Verbindungsart.</translation>
    </message>
    <message>
        <source>Optimizing Internet Settings</source>
        <translation>Interneteinstellungen optimieren</translation>
    </message>
    <message>
        <source>Restoring Internet Settings</source>
        <translation>Interneteinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Optimizing Browser Settings</source>
        <translation>Browsereinstellungen optimieren</translation>
    </message>
    <message>
        <source>Restoring Browser Settings</source>
        <translation>Browsereinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>The system refused to put back %1; the next restore tries again.</source>
        <translation>Das System hat %1 nicht zurückgesetzt; die nächste Wiederherstellung versucht es erneut.</translation>
    </message>
    <message>
        <source>The system refused to change %1, so no setting was changed.</source>
        <translation>Das System hat %1 nicht geändert, daher blieb jede Einstellung, wie sie war.</translation>
    </message>
    <message>
        <source>Restoring Settings</source>
        <translation>Einstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Optimizing Settings</source>
        <translation>Einstellungen optimieren</translation>
    </message>
    <message>
        <source>Restoring Settings %1%</source>
        <translation>Einstellungen wiederherstellen %1 %</translation>
    </message>
    <message>
        <source>Optimizing Settings %1%</source>
        <translation>Einstellungen optimieren %1 %</translation>
    </message>
    <message>
        <source>%1 was already better (%2): left as it is</source>
        <translation>%1 war schon besser (%2): unverändert gelassen</translation>
    </message>
    <message>
        <source>No Firefox profile was found.</source>
        <translation>Kein Firefox-Profil gefunden.</translation>
    </message>
    <message>
        <source>Identifying Spywares</source>
        <translation>Spionageprogramme erkennen</translation>
    </message>
    <message>
        <source>Identifying Spywares %1%</source>
        <translation>Spionageprogramme erkennen %1 %</translation>
    </message>
    <message numerus="yes">
        <source>%n Spywares Found</source>
        <translation>
            <numerusform>%n Spionageprogramm gefunden</numerusform>
            <numerusform>%n Spionageprogramme gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Terminating Spyware Processes</source>
        <translation>Spionageprogramme beenden</translation>
    </message>
    <message>
        <source>Terminating Spyware Processes %1%</source>
        <translation>Spionageprogramme beenden %1 %</translation>
    </message>
    <message>
        <source>Updating Spyware Database</source>
        <translation>Spyware-Liste speichern</translation>
    </message>
    <message numerus="yes">
        <source>%n Spywares Removed</source>
        <translation>
            <numerusform>%n Spionageprogramm entfernt</numerusform>
            <numerusform>%n Spionageprogramme entfernt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unable to Remove %n Spywares</source>
        <translation>
            <numerusform>Nicht entfernt: %n Spionageprogramm</numerusform>
            <numerusform>Nicht entfernt: %n Spionageprogramme</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Detected</source>
        <translation>%1 erkannt</translation>
    </message>
    <message>
        <source>Removing Security Threat</source>
        <translation>Sicherheitsbedrohung entfernen</translation>
    </message>
    <message>
        <source>Security Threat Removed</source>
        <translation>Sicherheitsbedrohung entfernt</translation>
    </message>
    <message>
        <source>The Session or the System Depends on this Program</source>
        <translation>Die Sitzung oder das System braucht dieses Programm</translation>
    </message>
    <message>
        <source>Not Allowed to End this Program</source>
        <translation>Keine Berechtigung, dieses Programm zu beenden</translation>
    </message>
    <message>
        <source>The Program Ended before it could be Stopped</source>
        <translation>Das Programm endete, bevor es gestoppt werden konnte</translation>
    </message>
    <message>
        <source>Security Threat could not be Removed</source>
        <translation>Sicherheitsbedrohung konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>Updating Autostart Entries</source>
        <translation>Autostart-Einträge ändern</translation>
    </message>
    <message numerus="yes">
        <source>%n Autostarted Applications Switched Off</source>
        <translation>
            <numerusform>%n Autostart-Programm ausgeschaltet</numerusform>
            <numerusform>%n Autostart-Programme ausgeschaltet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unable to Switch Off %n Autostarted Applications</source>
        <translation>
            <numerusform>Nicht ausgeschaltet: %n Autostart-Programm</numerusform>
            <numerusform>Nicht ausgeschaltet: %n Autostart-Programme</numerusform>
        </translation>
    </message>
    <message>
        <source>Your Startup Settings have been Optimized</source>
        <translation>Ihr Systemstart ist jetzt optimiert</translation>
    </message>
    <message>
        <source>Close Firefox, then restore again: it runs on the profile %1 and would keep the optimized setting.</source>
        <translation>Schließen Sie Firefox und starten Sie die Wiederherstellung erneut: Firefox nutzt das Profil %1 und würde die optimierte Einstellung behalten.</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>Der Vorgang ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>Free up physical memory</source>
        <translation>Arbeitsspeicher freigeben</translation>
    </message>
    <message>
        <source>By freeing up more RAM you can make programs run faster and reduce the risk of getting recource related errors.</source>
        <translation>Wenn Sie mehr Arbeitsspeicher freigeben, laufen Programme schneller und Fehler durch knappe Ressourcen werden seltener.</translation>
    </message>
    <message>
        <source>Optimize your Internet Settings</source>
        <translation>Interneteinstellungen optimieren</translation>
    </message>
    <message>
        <source>Optimizing your internet settings will make your internet connection more efficient.</source>
        <translation>Optimierte Interneteinstellungen nutzen Ihre Internetverbindung besser aus.</translation>
    </message>
    <message>
        <source>Optimize your Browser Settings</source>
        <translation>Browsereinstellungen optimieren</translation>
    </message>
    <message>
        <source>By optimizing your browser settings you can make your browser load web pages more quickly.</source>
        <translation>Mit optimierten Browsereinstellungen lädt Ihr Browser Webseiten schneller.</translation>
    </message>
    <message>
        <source>Set Page File Alarm</source>
        <translation>Auslagerungswarnung setzen</translation>
    </message>
    <message>
        <source>By enabling the page file monitor you will be alerted before your run out of paging resources. If your page file usage reaches 70% or more a ram recovery is recommended to avoid crashes.</source>
        <translation>Mit der Überwachung der Auslagerung werden Sie gewarnt, bevor der Auslagerungsspeicher ausgeht. Ab 70 % Belegung empfiehlt sich eine Speicherfreigabe, um Abstürze zu vermeiden.</translation>
    </message>
    <message>
        <source>%1% of your paging file (RAM + swap) is currently used by Linux. By increasing the size of your swap space you can avoid resource related crashes.</source>
        <translation>Linux belegt zurzeit %1 % Ihres Auslagerungsspeichers (RAM und Swap). Mit mehr Swap-Speicher vermeiden Sie Abstürze, weil Ressourcen knapp werden.</translation>
    </message>
    <message>
        <source>%1% of your paging file is currently used by Windows. By increasing the size of your page file you can avoid resource related crashes.</source>
        <translation>Windows belegt zurzeit %1 % Ihrer Auslagerungsdatei. Mit einer größeren Auslagerungsdatei vermeiden Sie Abstürze, weil Ressourcen knapp werden.</translation>
    </message>
    <message>
        <source>Increase Page File Size</source>
        <translation>Auslagerung vergrößern</translation>
    </message>
    <message>
        <source>Set Automatic RAM Recovery Limit</source>
        <translation>Automatische Freigabe einrichten</translation>
    </message>
    <message>
        <source>By enabling the automatic RAM recovery feature you can make avoid running out of resources. This can help you avoid crashes and will also improve overall performance.</source>
        <translation>Mit der automatischen Speicherfreigabe gehen Ihnen die Ressourcen nicht aus. Das beugt Abstürzen vor und macht das ganze System schneller.</translation>
    </message>
    <message>
        <source>Optimize your Startup Settings</source>
        <translation>Autostart optimieren</translation>
    </message>
    <message>
        <source>By removing unneccessary background applications and by optimizing your startup settings you can make your computer start more quickly. Use the startup log to monitor startup times and unwanted programs.</source>
        <translation>Wenn Sie unnötige Hintergrundprogramme entfernen und den Autostart optimieren, startet Ihr Computer schneller. Im Startprotokoll sehen Sie die Startzeiten und unerwünschte Programme.</translation>
    </message>
    <message>
        <source>Enable the Crash Recovery quick keys</source>
        <translation>Tastenkürzel der Absturzhilfe einschalten</translation>
    </message>
    <message>
        <source>To make full use of the automatic crash recovery feature you should set a quick key sequence to active the anti-crash funciton.</source>
        <translation>Um die automatische Absturzhilfe voll zu nutzen, legen Sie eine Tastenfolge fest, die den Absturzschutz auslöst.</translation>
    </message>
    <message>
        <source>Enable Security Threat Detection</source>
        <translation>Suche nach Bedrohungen einschalten</translation>
    </message>
    <message>
        <source>Velocitrone can automatically detect and remove security threats from your system.</source>
        <translation>Velocitrone kann Sicherheitsbedrohungen auf Ihrem System automatisch finden und entfernen.</translation>
    </message>
    <message>
        <source>System Overview</source>
        <translation>Systemübersicht</translation>
    </message>
    <message>
        <source>Operating System:</source>
        <translation>Betriebssystem:</translation>
    </message>
    <message>
        <source>Physical Memory:</source>
        <translation>Arbeitsspeicher:</translation>
    </message>
    <message>
        <source> (Used: %1%)</source>
        <translation> (belegt: %1 %)</translation>
    </message>
    <message>
        <source>Page File:</source>
        <translation>Auslagerung:</translation>
    </message>
    <message>
        <source> of RAM + swap</source>
        <translation> aus RAM und Swap</translation>
    </message>
    <message>
        <source>CPU Type:</source>
        <translation>Prozessor:</translation>
    </message>
    <message>
        <source>CPU Clock Frequency:</source>
        <translation>Prozessortakt:</translation>
    </message>
    <message>
        <source>Network Connection:</source>
        <translation>Netzwerkverbindung:</translation>
    </message>
    <message>
        <source>Internet Connection:</source>
        <translation>Internetverbindung:</translation>
    </message>
    <message>
        <source>N/A (%1)</source>
        <translation>k. A. (%1)</translation>
    </message>
    <message>
        <source>Click Here to Detect Connection</source>
        <translation>Verbindung messen</translation>
    </message>
    <message>
        <source>Recommended Actions</source>
        <translation>Empfohlene Maßnahmen</translation>
    </message>
    <message>
        <source>Unknown processor</source>
        <translation>Unbekannter Prozessor</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>PageMenu</name>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>Anti-Crash</source>
        <translation>Absturzschutz</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>Pop-ups</translation>
    </message>
    <message>
        <source>Spyware</source>
        <translation>Spyware</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
</context>
<context>
    <name>Pages</name>
    <message>
        <source>System Overview</source>
        <translation>Systemübersicht</translation>
    </message>
    <message>
        <source>The System Overview shows you the current status of your system and helps you decide how 
you can improve system performace.</source>
        <translation>Die Systemübersicht zeigt den aktuellen Zustand Ihres Systems und hilft Ihnen bei der
Entscheidung, wie Sie seine Leistung verbessern können.</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>From the CPU page you can monitor your computer&apos;s CPU usage and assign more CPU time to specific applications for maximum performance.</source>
        <translation>Auf der Seite CPU beobachten Sie die Auslastung des Prozessors und geben einzelnen Programmen mehr Rechenzeit, damit sie so schnell wie möglich laufen.</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Arbeitsspeicher</translation>
    </message>
    <message>
        <source>By carefully monitoring your computer&apos;s memory usage and by freeing up RAM before starting a demanding application you can easily increase performance and prevent crashes.</source>
        <translation>Wenn Sie die Speicherauslastung im Auge behalten und vor dem Start eines anspruchsvollen Programms Arbeitsspeicher freigeben, läuft Ihr Computer schneller und stürzt seltener ab.</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>The Internet page allows you to monitor bandwidth usage and optimize your internet connection and browser for maximum bandwidth and speed.</source>
        <translation>Auf der Seite Internet beobachten Sie die genutzte Bandbreite und stellen Ihre Internetverbindung und Ihren Browser auf höchste Geschwindigkeit ein.</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>The Disk page allows you to monitor disk load and to test you disk IO performance, helping you solve disk related performance problems.</source>
        <translation>Auf der Seite Festplatte beobachten Sie die Last der Festplatte und messen, wie schnell sie liest und schreibt, um Engpässe beim Datenträger zu finden.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>By removing unneccessary background tasks and other autostarted applications you can often improve startup times considerably.</source>
        <translation>Wenn Sie unnötige Hintergrundprogramme und andere automatisch gestartete Anwendungen entfernen, startet Ihr Computer oft deutlich schneller.</translation>
    </message>
    <message>
        <source>Anti-Crash</source>
        <translation>Absturzschutz</translation>
    </message>
    <message>
        <source>The Anti-Crash feature helps you recover the control over your computer when an application crashes and causes the system to stop responding.</source>
        <translation>Der Absturzschutz hilft Ihnen, wieder die Kontrolle über Ihren Computer zu bekommen, wenn ein Programm abstürzt und das System nicht mehr reagiert.</translation>
    </message>
    <message>
        <source>Popup Blocker</source>
        <translation>Pop-up-Blocker</translation>
    </message>
    <message>
        <source>The Popup Blocker removes popups while browsing web pages with your web browser and adds all blocked popups to the list below.</source>
        <translation>Der Pop-up-Blocker entfernt Pop-up-Fenster, während Sie mit Ihrem Browser im Web surfen, und führt alle blockierten Pop-ups in der Liste unten auf.</translation>
    </message>
    <message>
        <source>Spywares and Adwares</source>
        <translation>Spyware und Adware</translation>
    </message>
    <message>
        <source>From this page you can detect and remove any spyware programs that might be installed on your computer.</source>
        <translation>Auf dieser Seite finden und entfernen Sie Spionageprogramme, die auf Ihrem Computer installiert sein könnten.</translation>
    </message>
    <message>
        <source>Security Threats</source>
        <translation>Sicherheitsbedrohungen</translation>
    </message>
    <message>
        <source>Terminate Suspicious Tasks</source>
        <translation>Verdächtige Prozesse beenden</translation>
    </message>
    <message>
        <source>Enable Crash Recovery Quick Keys</source>
        <translation>Tastenkürzel der Absturzhilfe</translation>
    </message>
    <message>
        <source>Restart Desktop Shell</source>
        <translation>Desktop-Shell neu starten</translation>
    </message>
    <message>
        <source>Set Quick Keys</source>
        <translation>Tasten festlegen</translation>
    </message>
    <message>
        <source>Run Crash Recovery</source>
        <translation>Absturzhilfe starten</translation>
    </message>
    <message>
        <source>Hold the quick keys down for half a second; a short tap does nothing.</source>
        <translation>Halten Sie die Tasten eine halbe Sekunde gedrückt; kurzes Antippen bewirkt nichts.</translation>
    </message>
    <message>
        <source>Prioritize Desktop and System Tasks when CPU Usage exceeds</source>
        <translation>Desktop und System vorziehen, wenn die CPU-Last übersteigt</translation>
    </message>
    <message>
        <source>Assign more CPU resources to</source>
        <translation>Mehr Rechenzeit geben an</translation>
    </message>
    <message>
        <source>Always run </source>
        <translation>Immer </translation>
    </message>
    <message>
        <source>Logarithmic Scale</source>
        <translation>Logarithmische Skala</translation>
    </message>
    <message>
        <source>quietly in the background</source>
        <translation>leise im Hintergrund ausführen</translation>
    </message>
    <message>
        <source>Test Disk Performance</source>
        <translation>Festplatte testen</translation>
    </message>
    <message>
        <source>Maximum Read Speed:</source>
        <translation>Höchste Lesegeschwindigkeit:</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>Maximum Write Speed:</source>
        <translation>Höchste Schreibgeschwindigkeit:</translation>
    </message>
    <message>
        <source>This desktop does not allow global keys: the quick keys do nothing here.</source>
        <translation>Dieser Desktop erlaubt keine globalen Tasten: Tastenkürzel wirken hier nicht.</translation>
    </message>
    <message>
        <source>Detect Internet Speed</source>
        <translation>Geschwindigkeit messen</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Connection Type:</source>
        <translation>Verbindungsart:</translation>
    </message>
    <message>
        <source>Connection Speed:</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message>
        <source>Actual Internet Speed:</source>
        <translation>Gemessene Geschwindigkeit:</translation>
    </message>
    <message>
        <source>Free RAM Automatically when Physical Memory Usage exceeds</source>
        <translation>Speicher automatisch freigeben, wenn die Belegung übersteigt</translation>
    </message>
    <message>
        <source>Alert when Page File Usage exceeds</source>
        <translation>Warnen, wenn die Auslagerung mehr belegt als</translation>
    </message>
    <message>
        <source>Enable RAM Recovery Quick Keys</source>
        <translation>Tastenkürzel zum Freigeben</translation>
    </message>
    <message>
        <source>Free RAM</source>
        <translation>Speicher freigeben</translation>
    </message>
    <message>
        <source>Deep RAM Recovery</source>
        <translation>Gründlich freigeben</translation>
    </message>
    <message>
        <source>Enable Popup Blocking</source>
        <translation>Pop-ups blockieren</translation>
    </message>
    <message>
        <source>Allow Selected Popups</source>
        <translation>Ausgewählte Pop-ups erlauben</translation>
    </message>
    <message>
        <source>Popups Blocked:</source>
        <translation>Blockierte Pop-ups:</translation>
    </message>
    <message>
        <source>Allow Selected Popup</source>
        <translation>Gewähltes Pop-up erlauben</translation>
    </message>
    <message>
        <source>Clear Allowed List</source>
        <translation>Erlaubte Liste leeren</translation>
    </message>
    <message>
        <source>Detect and Remove Security Threats</source>
        <translation>Sicherheitsbedrohungen finden und entfernen</translation>
    </message>
    <message>
        <source>Show Popup when Security Threat is Detected</source>
        <translation>Hinweis zeigen, wenn eine Bedrohung gefunden wird</translation>
    </message>
    <message>
        <source>Scan System</source>
        <translation>System prüfen</translation>
    </message>
    <message>
        <source>Remove Spywares</source>
        <translation>Spyware entfernen</translation>
    </message>
    <message>
        <source>Recent Startup Times</source>
        <translation>Letzte Startzeiten</translation>
    </message>
    <message>
        <source>Autostarted Applications</source>
        <translation>Automatisch gestartete Programme</translation>
    </message>
    <message>
        <source>Optimize Startup Settings</source>
        <translation>Autostart optimieren</translation>
    </message>
    <message>
        <source>%1 Seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>Switched on</source>
        <translation>Eingeschaltet</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Ausgeschaltet</translation>
    </message>
    <message>
        <source>Press Quick Keys...</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>Optimize Internet Settings</source>
        <translation>Interneteinstellungen optimieren</translation>
    </message>
    <message>
        <source>Optimize Browser Settings</source>
        <translation>Browsereinstellungen optimieren</translation>
    </message>
    <message>
        <source>Restore Internet Settings</source>
        <translation>Interneteinst. wiederherstellen</translation>
    </message>
    <message>
        <source>Restore Browser Settings</source>
        <translation>Browsereinst. wiederherstellen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a threat&apos;s result, then why</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>QuickKeys</name>
    <message>
        <source>Crash Recovery</source>
        <translation>Absturzhilfe</translation>
    </message>
    <message>
        <source>Free RAM</source>
        <translation>Speicher freigeben</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Quick keys need X11 or a desktop portal with global shortcuts; they do nothing here.</source>
        <translation>Tastenkürzel brauchen X11 oder ein Desktop-Portal mit globalen Kürzeln; hier wirken sie nicht.</translation>
    </message>
    <message>
        <source>Window features need X11 or a Wayland desktop that lists its windows, such as sway.</source>
        <translation>Fensterfunktionen brauchen X11 oder einen Wayland-Desktop, der seine Fenster auflistet, etwa sway.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Product Name: %1 version %2</source>
        <translation>Produktname: %1 Version %2</translation>
    </message>
    <message>
        <source>KDE Plasma lists its windows only to the installed Velocitrone: this copy sees only X programs&apos; windows.</source>
        <translation>KDE Plasma listet seine Fenster nur dem installierten Velocitrone auf: diese Kopie sieht nur die Fenster von X-Programmen.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Close to the tray</source>
        <translation>In den Infobereich schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Im Vordergrund halten</translation>
    </message>
    <message>
        <source>Stop staying on top</source>
        <translation>Nicht mehr im Vordergrund halten</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Open Velocitrone</source>
        <translation>Velocitrone öffnen</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Details anzeigen</translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation>Details ausblenden</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Velocitrone Options</source>
        <translation>Velocitrone-Optionen</translation>
    </message>
    <message>
        <source>Load Velocitrone at startup</source>
        <translation>Velocitrone bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Show Velocitrone Traybar Icon</source>
        <translation>Velocitrone im Infobereich zeigen</translation>
    </message>
    <message>
        <source>Show Velocitrone Icon</source>
        <translation>Velocitrone-Symbol zeigen</translation>
    </message>
    <message>
        <source>Show Resource Usage Bars</source>
        <translation>Balken der Ressourcennutzung zeigen</translation>
    </message>
    <message>
        <source>Serve Metrics for Prometheus on Port</source>
        <translation>Metriken für Prometheus auf Port</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TStatusForm</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Velocitrone Status</source>
        <translation>Velocitrone-Status</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>%1: no command with the id %2 that this user may change</source>
        <translation>%1: kein Befehl mit der Kennung %2, den dieser Benutzer ändern darf</translation>
    </message>
    <message>
        <source>%1: no process with the id %2 that this user may change</source>
        <translation>%1: kein Prozess mit der Kennung %2, den dieser Benutzer ändern darf</translation>
    </message>
    <message>
        <source>%1: no window with the id %2 that this user may change</source>
        <translation>%1: kein Fenster mit der Kennung %2, das dieser Benutzer ändern darf</translation>
    </message>
    <message>
        <source>%1: no autostart entry with the id %2 that this user may change</source>
        <translation>%1: kein Autostart-Eintrag mit der Kennung %2, den dieser Benutzer ändern darf</translation>
    </message>
    <message>
        <source>--action needs a command word, a number and perhaps an argument</source>
        <translation>--action braucht ein Befehlswort, eine Zahl und gegebenenfalls ein Argument</translation>
    </message>
    <message>
        <source>--action: unknown command word &quot;%1&quot;</source>
        <translation>--action: unbekanntes Befehlswort „%1“</translation>
    </message>
    <message>
        <source>--action priority needs realtime, high, normal or low</source>
        <translation>--action priority braucht realtime, high, normal oder low</translation>
    </message>
    <message>
        <source>add: &quot;%1&quot; cannot be an autostart entry&apos;s command: %2</source>
        <translation>add: „%1“ kann nicht Befehl eines Autostart-Eintrags sein: %2</translation>
    </message>
    <message>
        <source>start: could not start &quot;%1&quot;</source>
        <translation>start: „%1“ konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>add: could not add &quot;%1&quot;</source>
        <translation>add: „%1“ konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>No process, window or autostart entry has the id %1.</source>
        <translation>Kein Prozess, Fenster oder Autostart-Eintrag hat die Kennung %1.</translation>
    </message>
    <message>
        <source>--autostart takes no arguments</source>
        <translation>--autostart nimmt keine Argumente</translation>
    </message>
    <message>
        <source>--optimize needs internet or browser</source>
        <translation>--optimize braucht internet oder browser</translation>
    </message>
    <message>
        <source>--describe needs at least one program name</source>
        <translation>--describe braucht mindestens einen Programmnamen</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>Option %1 braucht einen Wert</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>Option %1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 und %2 können nicht zusammen angegeben werden</translation>
    </message>
    <message>
        <source>unknown option %1 for %2</source>
        <translation>unbekannte Option %1 für %2</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot; for %2</source>
        <translation>unerwartetes Argument „%1“ für %2</translation>
    </message>
    <message>
        <source>%1: unexpected argument &quot;%2&quot;</source>
        <translation>%1: unerwartetes Argument „%2“</translation>
    </message>
    <message>
        <source>Write speed: %1 MB/s</source>
        <translation>Schreibgeschwindigkeit: %1 MB/s</translation>
    </message>
    <message>
        <source>Read speed: %1 MB/s</source>
        <translation>Lesegeschwindigkeit: %1 MB/s</translation>
    </message>
    <message>
        <source>--metrics-textfile needs a file path</source>
        <translation>--metrics-textfile braucht einen Dateipfad</translation>
    </message>
    <message>
        <source>unknown argument &apos;%1&apos; for %2 (see --help)</source>
        <translation>unbekanntes Argument „%1“ für %2 (siehe --help)</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>%1 needs a whole number of milliseconds from %2 to %3</source>
        <translation>%1 braucht eine ganze Zahl von Millisekunden zwischen %2 und %3</translation>
    </message>
    <message>
        <source>listening on %1 (not this machine&apos;s loopback) needs --token-file</source>
        <translation>Lauschen auf %1 (nicht die Loopback-Adresse dieses Rechners) braucht --token-file</translation>
    </message>
    <message>
        <source>%1 needs a whole number from %2 to %3</source>
        <translation>%1 braucht eine ganze Zahl zwischen %2 und %3</translation>
    </message>
    <message>
        <source>--overview takes no arguments</source>
        <translation>--overview nimmt keine Argumente</translation>
    </message>
    <message>
        <source>could not switch on %1</source>
        <translation>%1 konnte nicht eingeschaltet werden</translation>
    </message>
    <message>
        <source>min: the desktop did not minimise the window %1</source>
        <translation>min: der Desktop hat das Fenster %1 nicht minimiert</translation>
    </message>
    <message>
        <source>max: the desktop did not maximise the window %1</source>
        <translation>max: der Desktop hat das Fenster %1 nicht maximiert</translation>
    </message>
    <message>
        <source>norm: the desktop did not restore the window %1</source>
        <translation>norm: der Desktop hat das Fenster %1 nicht wiederhergestellt</translation>
    </message>
    <message>
        <source>show: the desktop did not show the window %1</source>
        <translation>show: der Desktop hat das Fenster %1 nicht angezeigt</translation>
    </message>
    <message>
        <source>hide: the desktop did not hide the window %1</source>
        <translation>hide: der Desktop hat das Fenster %1 nicht ausgeblendet</translation>
    </message>
    <message>
        <source>no display found (DISPLAY and WAYLAND_DISPLAY unset or unreachable); without one, use a terminal mode such as --monitor, --processes or restore (see --help)</source>
        <translation>keine Anzeige gefunden (DISPLAY und WAYLAND_DISPLAY nicht gesetzt oder nicht erreichbar); ohne Anzeige bleiben die Terminalmodi wie --monitor, --processes oder restore (siehe --help)</translation>
    </message>
    <message>
        <source>already running in this session; showing its window</source>
        <translation>läuft in dieser Sitzung bereits; sein Fenster wird gezeigt</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>Velocitrone
CPU: %1%
RAM: %2%
Page: %3%
Net: %4%
Disk: %5%</source>
        <translation>Velocitrone
CPU: %1 %
RAM: %2 %
Auslagerung: %3 %
Netz: %4 %
Platte: %5 %</translation>
    </message>
    <message>
        <source>CPU: %1%</source>
        <translation>CPU: %1 %</translation>
    </message>
    <message>
        <source>RAM: %1% (%2/%3)</source>
        <translation>RAM: %1 % (%2/%3)</translation>
    </message>
    <message>
        <source>Page: %1% (%2/%3)</source>
        <translation>Auslagerung: %1 % (%2/%3)</translation>
    </message>
    <message>
        <source>Net: %1% (%2)</source>
        <translation>Netz: %1 % (%2)</translation>
    </message>
    <message>
        <source>Disk: %1% (%2MB/s)</source>
        <translation>Platte: %1 % (%2 MB/s)</translation>
    </message>
    <message>
        <source>Velocitrone</source>
        <translation>Velocitrone</translation>
    </message>
</context>
</TS>
