<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
</TS>
