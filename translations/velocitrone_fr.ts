<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Accessibility</name>
    <message>
        <source>Blocked Popups</source>
        <translation>Fenêtres pop-up bloquées</translation>
    </message>
    <message>
        <source>Spywares Found</source>
        <translation>Logiciels espions trouvés</translation>
    </message>
    <message>
        <source>Security Threats Detected</source>
        <translation>Menaces détectées</translation>
    </message>
    <message>
        <source>CPU Usage</source>
        <translation>Utilisation du processeur</translation>
    </message>
    <message>
        <source>CPU Usage per Minute</source>
        <translation>Utilisation du processeur par minute</translation>
    </message>
    <message>
        <source>RAM Usage</source>
        <translation>Utilisation de la mémoire</translation>
    </message>
    <message>
        <source>Page File Usage</source>
        <translation>Utilisation de l’espace d’échange</translation>
    </message>
    <message>
        <source>Network Usage</source>
        <translation>Utilisation du réseau</translation>
    </message>
    <message>
        <source>Network Usage per Minute</source>
        <translation>Utilisation du réseau par minute</translation>
    </message>
    <message>
        <source>Disk Read Load</source>
        <translation>Charge du disque en lecture</translation>
    </message>
    <message>
        <source>Disk Write Load</source>
        <translation>Charge du disque en écriture</translation>
    </message>
    <message>
        <source>Disk Load per Minute</source>
        <translation>Charge du disque par minute</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>%1 %2 %, limit %3 %</source>
        <translation>%1 %2 %, limite %3 %</translation>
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
        <translation>Titre du pop-up</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Executable</source>
        <translation>Exécutable</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Startup Time</source>
        <translation>Temps de démarrage</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Programme</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Manual: %1</source>
        <translation>Manuel : %1</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Usage :</translation>
    </message>
    <message>
        <source>  (no argument)  start, or show the running instance
  traybar        start hidden behind the tray icon (used by the autostart entry)
  restore        undo the program&apos;s system changes and end
</source>
        <translation>  (rien)         démarrer, ou montrer le programme déjà lancé
  traybar        démarrer caché derrière l&apos;icône de la zone de notification (démarrage auto)
  restore        annuler les modifications du système faites par le programme, puis finir
</translation>
    </message>
    <message>
        <source>  --monitor      print the smoothed loads every MS milliseconds (default 500), N times or
                 until ended, without a window: milliseconds since start, CPU, RAM, PAGE
                 (RAM and swap together), NET, DISK_R, DISK_W, DISK_T in percent,
                 received bits per second, and the read and write peaks in bytes per
                 second, separated by tabs; status 1 when the output is closed
</source>
        <translation>  --monitor      afficher les charges lissées toutes les MS millisecondes (500 par défaut), N
                 fois ou jusqu&apos;à l&apos;arrêt, sans fenêtre : millisecondes depuis le début, CPU,
                 RAM, PAGE (mémoire vive et échange ensemble), NET, DISK_R, DISK_W, DISK_T en
                 pour cent, bits reçus par seconde, et les pointes de lecture et d&apos;écriture en
                 octets par seconde, séparés par des tabulations ; état 1 quand la sortie est
                 fermée
</translation>
    </message>
    <message>
        <source>  --processes    look at the processes twice, MS milliseconds apart (default 500), and
                 print one line per process: PID, STATE (2 new, 1 changed, 0 unchanged),
                 PRIORITY, THREADS, CPU in percent of all processors, MEM (resident
                 bytes), STARTED (local time with its offset from UTC), WINDOWS, PATH and
                 NAME, separated by tabs
</source>
        <translation>  --processes    examiner les processus deux fois, à MS millisecondes d&apos;écart (500 par
                 défaut), et afficher une ligne par processus : PID, STATE (2 nouveau, 1
                 modifié, 0 inchangé), PRIORITY, THREADS, CPU en pour cent de tous les
                 processeurs, MEM (octets résidents), STARTED (heure locale avec son décalage
                 sur UTC), WINDOWS, PATH et NAME, séparés par des tabulations
</translation>
    </message>
    <message>
        <source>  --autostart    print the programs started at log-on and those switched off: ID, ENABLED,
                 ROOT (user or system), KEY (the autostart folder), VALUE, COMMAND
</source>
        <translation>  --autostart    afficher les programmes lancés à l&apos;ouverture de session et ceux désactivés :
                 ID, ENABLED, ROOT (user ou system), KEY (le dossier de démarrage), VALUE,
                 COMMAND
</translation>
    </message>
    <message>
        <source>  --action       act once: CMD is start, stop, priority, inc, dec (ID a process; ARG
                 realtime, high, normal or low for priority), close, max, norm, min,
                 show, hide (ID a window), disable, enable, remove (ID an autostart
                 entry) or add (ARG a command line)
</source>
        <translation>  --action       agir une fois : CMD vaut start, stop, priority, inc, dec (ID un processus ;
                 ARG realtime, high, normal ou low pour priority), close, max, norm, min,
                 show, hide (ID une fenêtre), disable, enable, remove (ID une entrée de
                 démarrage) ou add (ARG une ligne de commande)
</translation>
    </message>
    <message>
        <source>  --optimize     optimize the Internet (TCP/IP) or browser (Firefox) settings for the
                 connection chosen in the window, or restore them when they were
                 optimized, and print the steps and results; status 1 when it failed or
                 needs administrator rights
</source>
        <translation>  --optimize     optimiser les réglages Internet (TCP/IP) ou du navigateur (Firefox) pour la
                 connexion choisie dans la fenêtre, ou les rétablir s&apos;ils étaient optimisés,
                 et afficher les étapes et les résultats ; état 1 en cas d&apos;échec ou s&apos;il faut
                 les droits d&apos;administrateur
</translation>
    </message>
    <message>
        <source>  --free-ram     recover RAM as the window&apos;s &quot;Free RAM&quot; does (three passes with --deep)
                 and print each finished step and &quot;RAM Recovered: N MB&quot;; Ctrl+C stops it
                 early (memory is given back and the result printed), status 1 then
</source>
        <translation>  --free-ram     libérer la mémoire vive comme « Libérer la mémoire » dans la fenêtre (trois
                 passes avec --deep) et afficher chaque étape terminée et « Mémoire libérée :
                 N Mo » ; Ctrl+C l&apos;arrête plus tôt (la mémoire est rendue et le résultat
                 affiché), avec l&apos;état 1
</translation>
    </message>
    <message>
        <source>  --disk-test    write a 256 MB file in DIR (default: the program&apos;s folder), push it out of
                 the file cache and read it back; print each step, then &quot;Write speed: N
                 MB/s&quot; and &quot;Read speed: N MB/s&quot;; status 1 when the test could not run
</source>
        <translation>  --disk-test    écrire un fichier de 256 Mo dans DIR (par défaut : le dossier du programme),
                 le chasser du cache de fichiers et le relire ; afficher chaque étape, puis
                 « Vitesse d’écriture : N Mo/s » et « Vitesse de lecture : N Mo/s » ; état 1
                 quand le test n&apos;a pas pu tourner
</translation>
    </message>
    <message>
        <source>  --speed-test   measure the download speed from the speed-test server of links.ini (or
                 the built-in one) as the window&apos;s &quot;Detect Internet Speed&quot; does; print each
                 step, then &quot;Current Bandwidth: N Kbps&quot; or &quot;Unable to Connect to Server&quot;
                 (status 1)
</source>
        <translation>  --speed-test   mesurer le débit de téléchargement depuis le serveur de test de links.ini (ou
                 celui intégré) comme « Mesurer le débit » dans la fenêtre ; afficher chaque
                 étape, puis « Débit actuel : N kbit/s » ou « Connexion au serveur impossible »
                 (état 1)
</translation>
    </message>
    <message>
        <source>  --overview     print the System Overview as the Overview page shows it: the system, its
                 memory, processor and connections, and up to three recommended actions
                 for the choices saved in settings.dat
</source>
        <translation>  --overview     afficher la vue d&apos;ensemble du système comme la page Vue d&apos;ensemble : le
                 système, sa mémoire, son processeur et ses connexions, et jusqu&apos;à trois
                 actions recommandées pour les choix enregistrés dans settings.dat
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
        <translation>  --metrics      servir les charges, la mémoire, les pointes du disque, les processus et la
                 consommation du programme lui-même au format texte de Prometheus sur
                 http://ADDR:PORT/metrics (par défaut 127.0.0.1:9587), mesurés toutes les MS
                 millisecondes (500 par défaut), jusqu&apos;à l&apos;arrêt ; une adresse autre que
                 loopback demande --token-file, un fichier dont la première ligne est le jeton
                 que chaque requête doit apporter ; état 2 quand il ne peut pas écouter
</translation>
    </message>
    <message>
        <source>  --metrics-textfile  write the same text to PATH after every cycle (atomically, for
                 node_exporter&apos;s textfile collector)
</source>
        <translation>  --metrics-textfile  écrire le même texte dans PATH après chaque cycle (de façon atomique,
                 pour le collecteur textfile de node_exporter)
</translation>
    </message>
    <message>
        <source>  --describe     print, for each program name or path, its file name, description and
                 keywords from the process description database (a description the
                 program&apos;s own files give ends with &quot;*&quot;), separated by tabs; status 1
                 when the database cannot be read
</source>
        <translation>  --describe     afficher, pour chaque nom ou chemin de programme, son nom de fichier, sa
                 description et ses mots-clés tirés de la base des descriptions de processus
                 (une description venant des fichiers du programme finit par « * »), séparés
                 par des tabulations ; état 1 quand la base ne peut pas être lue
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
  --help, -h     cette aide ; après le mot d&apos;un mode, l&apos;aide de ce mode
  --version, -V  la version, son copyright et sa licence
  --no-header    omettre la ligne d&apos;en-tête d&apos;un tableau (--monitor,
                 --processes, --autostart, --describe)
  Les options prennent leur valeur sous la forme --nom VALEUR ou --nom=VALEUR,
  avant ou après le mot du mode ; « -- » termine les options.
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
        <translation>Câble/DSL</translation>
    </message>
    <message>
        <source>LAN/Fiber</source>
        <translation>LAN/Fibre</translation>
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
        <translation>Attention : l’espace d’échange est utilisé à %1 %</translation>
    </message>
    <message>
        <source>settings not saved: %1</source>
        <translation>réglages non enregistrés : %1</translation>
    </message>
    <message>
        <source>Unable to Access Process Database</source>
        <translation>Base des processus inaccessible</translation>
    </message>
    <message>
        <source>The process database is missing.</source>
        <translation>La base des processus est absente.</translation>
    </message>
    <message>
        <source>the allowed pop-ups were not saved: %1</source>
        <translation>les fenêtres pop-up autorisées n’ont pas été enregistrées : %1</translation>
    </message>
</context>
<context>
    <name>Operations</name>
    <message>
        <source>Automatic RAM Recovery</source>
        <translation>Libération automatique de la mémoire</translation>
    </message>
    <message>
        <source>Automatic Crash Recovery</source>
        <translation>Récupération automatique</translation>
    </message>
    <message>
        <source>Testing Disk Performance</source>
        <translation>Test du disque</translation>
    </message>
    <message>
        <source>Detecting Internet Speed</source>
        <translation>Mesure du débit</translation>
    </message>
    <message>
        <source>Scanning System for Spywares and Adwares</source>
        <translation>Recherche de logiciels espions et publicitaires</translation>
    </message>
    <message>
        <source>Optimizing Startup Settings</source>
        <translation>Optimisation du démarrage</translation>
    </message>
    <message>
        <source> (Pass %1/%2)</source>
        <translation> (passe %1/%2)</translation>
    </message>
    <message>
        <source>Locking Free Pages</source>
        <translation>Verrouillage des pages libres</translation>
    </message>
    <message>
        <source>Reallocating Used Pages </source>
        <translation>Déplacement des pages utilisées </translation>
    </message>
    <message>
        <source>Reallocating Used Pages %1%</source>
        <translation>Déplacement des pages utilisées %1 %</translation>
    </message>
    <message>
        <source>Releasing All Pages </source>
        <translation>Libération de toutes les pages </translation>
    </message>
    <message>
        <source>RAM Recovered: %1 MB</source>
        <translation>Mémoire libérée : %1 Mo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Unable to Connect to Server</source>
        <translation>Connexion au serveur impossible</translation>
    </message>
    <message>
        <source>Current Bandwidth: %1</source>
        <translation>Débit actuel : %1</translation>
    </message>
    <message>
        <source>Security Threat Detected</source>
        <translation>Menace détectée</translation>
    </message>
    <message>
        <source>Removing Spywares</source>
        <translation>Suppression des logiciels espions</translation>
    </message>
    <message>
        <source>Not enough free disk space</source>
        <translation>Pas assez d’espace libre sur le disque</translation>
    </message>
    <message>
        <source>Unable to Create Test File</source>
        <translation>Impossible de créer le fichier de test</translation>
    </message>
    <message>
        <source>Testing Write Speed </source>
        <translation>Mesure de la vitesse d’écriture </translation>
    </message>
    <message>
        <source>Testing Write Speed %1%</source>
        <translation>Mesure de la vitesse d’écriture %1 %</translation>
    </message>
    <message>
        <source>Clearing File Cache </source>
        <translation>Vidage du cache de fichiers </translation>
    </message>
    <message>
        <source>Clearing File Cache %1%</source>
        <translation>Vidage du cache de fichiers %1 %</translation>
    </message>
    <message>
        <source>Testing Read Speed %1%</source>
        <translation>Mesure de la vitesse de lecture %1 %</translation>
    </message>
    <message>
        <source>Reading from Disk </source>
        <translation>Lecture sur le disque </translation>
    </message>
    <message>
        <source>Connecting to Remote Host</source>
        <translation>Connexion au serveur</translation>
    </message>
    <message>
        <source>Detecting Bandwidth</source>
        <translation>Mesure du débit</translation>
    </message>
    <message>
        <source>Detecting Bandwidth %1%</source>
        <translation>Mesure du débit %1 %</translation>
    </message>
    <message>
        <source>Closing Network Connections</source>
        <translation>Fermeture des connexions réseau</translation>
    </message>
    <message>
        <source>Switching On Autostart Entries</source>
        <translation>Réactivation des entrées de démarrage</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>No Desktop Shell Found to Restart</source>
        <translation>Aucun shell de bureau à redémarrer</translation>
    </message>
    <message>
        <source>Desktop Shell not Restarted: it would End the Session</source>
        <translation>Shell de bureau non redémarré : cela fermerait la session</translation>
    </message>
    <message>
        <source>Unable to Restart the Desktop Shell</source>
        <translation>Impossible de redémarrer le shell de bureau</translation>
    </message>
    <message>
        <source>Gathering Information</source>
        <translation>Collecte des informations</translation>
    </message>
    <message>
        <source>Terminating Suspicious Processes</source>
        <translation>Arrêt des processus suspects</translation>
    </message>
    <message>
        <source>Terminating Suspicious Processes %1%</source>
        <translation>Arrêt des processus suspects %1 %</translation>
    </message>
    <message>
        <source>Recovering CPU Resources</source>
        <translation>Récupération du processeur</translation>
    </message>
    <message>
        <source>Recovering CPU Resources %1%</source>
        <translation>Récupération du processeur %1 %</translation>
    </message>
    <message>
        <source>Restarting System Shell</source>
        <translation>Redémarrage du shell de bureau</translation>
    </message>
    <message>
        <source>Stopped %1 (%2)</source>
        <translation>Arrêté : %1 (%2)</translation>
    </message>
    <message>
        <source>Unable to Stop %1 (%2)</source>
        <translation>Impossible d’arrêter %1 (%2)</translation>
    </message>
    <message>
        <source>Crash Recovery Completed</source>
        <translation>Récupération terminée</translation>
    </message>
    <message>
        <source>Your Internet Settings have been Optimized for: %1</source>
        <translation>Vos réglages Internet sont optimisés pour : %1</translation>
    </message>
    <message>
        <source>Your Original Internet Settings have been Restored</source>
        <translation>Vos réglages Internet d’origine sont rétablis</translation>
    </message>
    <message>
        <source>The new settings are in effect now.</source>
        <translation>Les nouveaux réglages s’appliquent dès maintenant.</translation>
    </message>
    <message>
        <source>Updating Network Settings</source>
        <translation>Écriture des réglages réseau</translation>
    </message>
    <message>
        <source>Your Browser Settings have been Optimized for: %1</source>
        <translation>Vos réglages du navigateur sont optimisés pour : %1</translation>
    </message>
    <message>
        <source>Your Original Browser Settings have been Restored</source>
        <translation>Vos réglages du navigateur d’origine sont rétablis</translation>
    </message>
    <message>
        <source>You must restart your Browser to use the new settings!</source>
        <translation>Redémarrez le navigateur pour appliquer les nouveaux réglages !</translation>
    </message>
    <message>
        <source>Updating Firefox Settings</source>
        <translation>Écriture des réglages de Firefox</translation>
    </message>
    <message>
        <source>Administrator rights are needed to change these settings.</source>
        <translation>Il faut les droits d’administrateur pour modifier ces réglages.</translation>
    </message>
    <message>
        <source>Choose your connection type on the Internet page first.</source>
        <translation>Choisissez d’abord votre type de connexion sur la page Internet.</translation>
    </message>
    <message>
        <source>Optimizing Internet Settings</source>
        <translation>Optimisation des réglages Internet</translation>
    </message>
    <message>
        <source>Restoring Internet Settings</source>
        <translation>Rétablissement des réglages Internet</translation>
    </message>
    <message>
        <source>Optimizing Browser Settings</source>
        <translation>Optimisation du navigateur</translation>
    </message>
    <message>
        <source>Restoring Browser Settings</source>
        <translation>Rétablissement du navigateur</translation>
    </message>
    <message>
        <source>The system refused to put back %1; the next restore tries again.</source>
        <translation>Le système a refusé de rétablir %1 ; le prochain rétablissement réessaiera.</translation>
    </message>
    <message>
        <source>The system refused to change %1, so no setting was changed.</source>
        <translation>Le système a refusé de modifier %1 : aucun réglage n’a été changé.</translation>
    </message>
    <message>
        <source>Restoring Settings</source>
        <translation>Rétablissement des réglages</translation>
    </message>
    <message>
        <source>Optimizing Settings</source>
        <translation>Optimisation des réglages</translation>
    </message>
    <message>
        <source>Restoring Settings %1%</source>
        <translation>Rétablissement des réglages %1 %</translation>
    </message>
    <message>
        <source>Optimizing Settings %1%</source>
        <translation>Optimisation des réglages %1 %</translation>
    </message>
    <message>
        <source>%1 was already better (%2): left as it is</source>
        <translation>%1 était déjà meilleur (%2) : laissé tel quel</translation>
    </message>
    <message>
        <source>No Firefox profile was found.</source>
        <translation>Aucun profil Firefox trouvé.</translation>
    </message>
    <message>
        <source>Identifying Spywares</source>
        <translation>Recherche des logiciels espions</translation>
    </message>
    <message>
        <source>Identifying Spywares %1%</source>
        <translation>Recherche des logiciels espions %1 %</translation>
    </message>
    <message numerus="yes">
        <source>%n Spywares Found</source>
        <translation>
            <numerusform>%n logiciel espion trouvé</numerusform>
            <numerusform>%n logiciels espions trouvés</numerusform>
        </translation>
    </message>
    <message>
        <source>Terminating Spyware Processes</source>
        <translation>Arrêt des logiciels espions</translation>
    </message>
    <message>
        <source>Terminating Spyware Processes %1%</source>
        <translation>Arrêt des logiciels espions %1 %</translation>
    </message>
    <message>
        <source>Updating Spyware Database</source>
        <translation>Enregistrement de la liste des logiciels espions</translation>
    </message>
    <message numerus="yes">
        <source>%n Spywares Removed</source>
        <translation>
            <numerusform>%n logiciel espion supprimé</numerusform>
            <numerusform>%n logiciels espions supprimés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unable to Remove %n Spywares</source>
        <translation>
            <numerusform>Impossible de supprimer %n logiciel espion</numerusform>
            <numerusform>Impossible de supprimer %n logiciels espions</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 Detected</source>
        <translation>%1 détecté</translation>
    </message>
    <message>
        <source>Removing Security Threat</source>
        <translation>Suppression de la menace</translation>
    </message>
    <message>
        <source>Security Threat Removed</source>
        <translation>Menace supprimée</translation>
    </message>
    <message>
        <source>The Session or the System Depends on this Program</source>
        <translation>La session ou le système a besoin de ce programme</translation>
    </message>
    <message>
        <source>Not Allowed to End this Program</source>
        <translation>Vous n’avez pas le droit d’arrêter ce programme</translation>
    </message>
    <message>
        <source>The Program Ended before it could be Stopped</source>
        <translation>Le programme s’est terminé avant d’être arrêté</translation>
    </message>
    <message>
        <source>Security Threat could not be Removed</source>
        <translation>Impossible de supprimer la menace</translation>
    </message>
    <message>
        <source>Updating Autostart Entries</source>
        <translation>Modification des entrées de démarrage</translation>
    </message>
    <message numerus="yes">
        <source>%n Autostarted Applications Switched Off</source>
        <translation>
            <numerusform>%n application de démarrage désactivée</numerusform>
            <numerusform>%n applications de démarrage désactivées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unable to Switch Off %n Autostarted Applications</source>
        <translation>
            <numerusform>Impossible de désactiver %n application de démarrage</numerusform>
            <numerusform>Impossible de désactiver %n applications de démarrage</numerusform>
        </translation>
    </message>
    <message>
        <source>Your Startup Settings have been Optimized</source>
        <translation>Votre démarrage est optimisé</translation>
    </message>
    <message>
        <source>Close Firefox, then restore again: it runs on the profile %1 and would keep the optimized setting.</source>
        <translation>Fermez Firefox, puis relancez le rétablissement : il utilise le profil %1 et garderait le réglage optimisé.</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>L’opération a échoué.</translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>Free up physical memory</source>
        <translation>Libérer la mémoire vive</translation>
    </message>
    <message>
        <source>By freeing up more RAM you can make programs run faster and reduce the risk of getting recource related errors.</source>
        <translation>En libérant de la mémoire vive, vos programmes tournent plus vite et les erreurs dues au manque de ressources se font plus rares.</translation>
    </message>
    <message>
        <source>Optimize your Internet Settings</source>
        <translation>Optimiser vos réglages Internet</translation>
    </message>
    <message>
        <source>Optimizing your internet settings will make your internet connection more efficient.</source>
        <translation>Des réglages Internet optimisés tirent un meilleur parti de votre connexion.</translation>
    </message>
    <message>
        <source>Optimize your Browser Settings</source>
        <translation>Optimiser votre navigateur</translation>
    </message>
    <message>
        <source>By optimizing your browser settings you can make your browser load web pages more quickly.</source>
        <translation>Avec des réglages optimisés, votre navigateur charge les pages Web plus vite.</translation>
    </message>
    <message>
        <source>Set Page File Alarm</source>
        <translation>Activer l&apos;alerte d&apos;échange</translation>
    </message>
    <message>
        <source>By enabling the page file monitor you will be alerted before your run out of paging resources. If your page file usage reaches 70% or more a ram recovery is recommended to avoid crashes.</source>
        <translation>Avec la surveillance de l&apos;espace d&apos;échange, vous êtes prévenu avant qu&apos;il ne s&apos;épuise. Au-delà de 70 % d&apos;utilisation, libérez la mémoire pour éviter les plantages.</translation>
    </message>
    <message>
        <source>%1% of your paging file (RAM + swap) is currently used by Linux. By increasing the size of your swap space you can avoid resource related crashes.</source>
        <translation>Linux utilise en ce moment %1 % de votre mémoire paginée (RAM + échange). En agrandissant l&apos;espace d&apos;échange, vous évitez les plantages dus au manque de ressources.</translation>
    </message>
    <message>
        <source>%1% of your paging file is currently used by Windows. By increasing the size of your page file you can avoid resource related crashes.</source>
        <translation>Windows utilise en ce moment %1 % de votre fichier d&apos;échange. En l&apos;agrandissant, vous évitez les plantages dus au manque de ressources.</translation>
    </message>
    <message>
        <source>Increase Page File Size</source>
        <translation>Agrandir l&apos;espace d&apos;échange</translation>
    </message>
    <message>
        <source>Set Automatic RAM Recovery Limit</source>
        <translation>Fixer le seuil de libération automatique</translation>
    </message>
    <message>
        <source>By enabling the automatic RAM recovery feature you can make avoid running out of resources. This can help you avoid crashes and will also improve overall performance.</source>
        <translation>Avec la libération automatique de la mémoire, vous ne manquez plus de ressources. Cela évite des plantages et améliore les performances générales.</translation>
    </message>
    <message>
        <source>Optimize your Startup Settings</source>
        <translation>Optimiser votre démarrage</translation>
    </message>
    <message>
        <source>By removing unneccessary background applications and by optimizing your startup settings you can make your computer start more quickly. Use the startup log to monitor startup times and unwanted programs.</source>
        <translation>En retirant les programmes de fond inutiles et en optimisant le démarrage, votre ordinateur démarre plus vite. Le journal de démarrage montre les temps de démarrage et les programmes indésirables.</translation>
    </message>
    <message>
        <source>Enable the Crash Recovery quick keys</source>
        <translation>Activer les raccourcis de récupération</translation>
    </message>
    <message>
        <source>To make full use of the automatic crash recovery feature you should set a quick key sequence to active the anti-crash funciton.</source>
        <translation>Pour profiter pleinement de la récupération automatique, choisissez une combinaison de touches qui déclenche l&apos;anti-plantage.</translation>
    </message>
    <message>
        <source>Enable Security Threat Detection</source>
        <translation>Activer la détection des menaces</translation>
    </message>
    <message>
        <source>Velocitrone can automatically detect and remove security threats from your system.</source>
        <translation>Velocitrone peut détecter et supprimer automatiquement les menaces de sécurité de votre système.</translation>
    </message>
    <message>
        <source>System Overview</source>
        <translation>Vue d&apos;ensemble du système</translation>
    </message>
    <message>
        <source>Operating System:</source>
        <translation>Système d&apos;exploitation :</translation>
    </message>
    <message>
        <source>Physical Memory:</source>
        <translation>Mémoire physique :</translation>
    </message>
    <message>
        <source> (Used: %1%)</source>
        <translation> (utilisé : %1 %)</translation>
    </message>
    <message>
        <source>Page File:</source>
        <translation>Mémoire paginée :</translation>
    </message>
    <message>
        <source> of RAM + swap</source>
        <translation> de RAM + échange</translation>
    </message>
    <message>
        <source>CPU Type:</source>
        <translation>Processeur :</translation>
    </message>
    <message>
        <source>CPU Clock Frequency:</source>
        <translation>Fréquence du processeur :</translation>
    </message>
    <message>
        <source>Network Connection:</source>
        <translation>Connexion réseau :</translation>
    </message>
    <message>
        <source>Internet Connection:</source>
        <translation>Connexion Internet :</translation>
    </message>
    <message>
        <source>N/A (%1)</source>
        <translation>N/D (%1)</translation>
    </message>
    <message>
        <source>Click Here to Detect Connection</source>
        <translation>Mesurer la connexion</translation>
    </message>
    <message>
        <source>Recommended Actions</source>
        <translation>Actions recommandées</translation>
    </message>
    <message>
        <source>Unknown processor</source>
        <translation>Processeur inconnu</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
</context>
<context>
    <name>PageMenu</name>
    <message>
        <source>Overview</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Disque</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Anti-Crash</source>
        <translation>Anti-plantage</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>Pop-ups</translation>
    </message>
    <message>
        <source>Spyware</source>
        <translation>Espiogiciels</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
</context>
<context>
    <name>Pages</name>
    <message>
        <source>System Overview</source>
        <translation>Vue d&apos;ensemble du système</translation>
    </message>
    <message>
        <source>The System Overview shows you the current status of your system and helps you decide how 
you can improve system performace.</source>
        <translation>La vue d&apos;ensemble montre l&apos;état actuel de votre système et vous aide à choisir
comment améliorer ses performances.</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>Processeur</translation>
    </message>
    <message>
        <source>From the CPU page you can monitor your computer&apos;s CPU usage and assign more CPU time to specific applications for maximum performance.</source>
        <translation>La page Processeur montre l&apos;utilisation du processeur et vous permet d&apos;accorder plus de temps de calcul à certains programmes pour qu&apos;ils tournent au mieux.</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>By carefully monitoring your computer&apos;s memory usage and by freeing up RAM before starting a demanding application you can easily increase performance and prevent crashes.</source>
        <translation>En surveillant l&apos;utilisation de la mémoire et en libérant de la mémoire vive avant de lancer un programme gourmand, vous gagnez en rapidité et évitez les plantages.</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>The Internet page allows you to monitor bandwidth usage and optimize your internet connection and browser for maximum bandwidth and speed.</source>
        <translation>La page Internet surveille la bande passante utilisée et règle votre connexion et votre navigateur pour un débit et une vitesse maximaux.</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Disque</translation>
    </message>
    <message>
        <source>The Disk page allows you to monitor disk load and to test you disk IO performance, helping you solve disk related performance problems.</source>
        <translation>La page Disque surveille la charge du disque et mesure ses performances de lecture et d&apos;écriture, pour vous aider à résoudre les lenteurs liées au disque.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>By removing unneccessary background tasks and other autostarted applications you can often improve startup times considerably.</source>
        <translation>En retirant les tâches de fond inutiles et les autres programmes lancés automatiquement, vous accélérez souvent nettement le démarrage.</translation>
    </message>
    <message>
        <source>Anti-Crash</source>
        <translation>Anti-plantage</translation>
    </message>
    <message>
        <source>The Anti-Crash feature helps you recover the control over your computer when an application crashes and causes the system to stop responding.</source>
        <translation>L&apos;anti-plantage vous aide à reprendre la main sur votre ordinateur lorsqu&apos;un programme plante et que le système ne répond plus.</translation>
    </message>
    <message>
        <source>Popup Blocker</source>
        <translation>Bloqueur de pop-ups</translation>
    </message>
    <message>
        <source>The Popup Blocker removes popups while browsing web pages with your web browser and adds all blocked popups to the list below.</source>
        <translation>Le bloqueur de pop-ups ferme les fenêtres surgissantes pendant que vous naviguez sur le Web et ajoute chaque pop-up bloqué à la liste ci-dessous.</translation>
    </message>
    <message>
        <source>Spywares and Adwares</source>
        <translation>Logiciels espions et publicitaires</translation>
    </message>
    <message>
        <source>From this page you can detect and remove any spyware programs that might be installed on your computer.</source>
        <translation>Cette page détecte et supprime les logiciels espions qui pourraient être installés sur votre ordinateur.</translation>
    </message>
    <message>
        <source>Security Threats</source>
        <translation>Menaces de sécurité</translation>
    </message>
    <message>
        <source>Terminate Suspicious Tasks</source>
        <translation>Arrêter les tâches suspectes</translation>
    </message>
    <message>
        <source>Enable Crash Recovery Quick Keys</source>
        <translation>Raccourcis de récupération</translation>
    </message>
    <message>
        <source>Restart Desktop Shell</source>
        <translation>Redémarrer le shell du bureau</translation>
    </message>
    <message>
        <source>Set Quick Keys</source>
        <translation>Choisir les touches</translation>
    </message>
    <message>
        <source>Run Crash Recovery</source>
        <translation>Lancer la récupération</translation>
    </message>
    <message>
        <source>Hold the quick keys down for half a second; a short tap does nothing.</source>
        <translation>Maintenez les touches une demi-seconde ; un appui bref ne fait rien.</translation>
    </message>
    <message>
        <source>Prioritize Desktop and System Tasks when CPU Usage exceeds</source>
        <translation>Favoriser le bureau et le système quand le CPU dépasse</translation>
    </message>
    <message>
        <source>Assign more CPU resources to</source>
        <translation>Donner plus de temps de calcul à</translation>
    </message>
    <message>
        <source>Always run </source>
        <translation>Toujours lancer </translation>
    </message>
    <message>
        <source>Logarithmic Scale</source>
        <translation>Échelle logarithmique</translation>
    </message>
    <message>
        <source>quietly in the background</source>
        <translation>en arrière-plan</translation>
    </message>
    <message>
        <source>Test Disk Performance</source>
        <translation>Tester le disque</translation>
    </message>
    <message>
        <source>Maximum Read Speed:</source>
        <translation>Lecture maximale :</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>Mo/s</translation>
    </message>
    <message>
        <source>Maximum Write Speed:</source>
        <translation>Écriture maximale :</translation>
    </message>
    <message>
        <source>This desktop does not allow global keys: the quick keys do nothing here.</source>
        <translation>Ce bureau n&apos;autorise pas les touches globales : les raccourcis sont ici sans effet.</translation>
    </message>
    <message>
        <source>Detect Internet Speed</source>
        <translation>Mesurer le débit</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Connection Type:</source>
        <translation>Type de connexion :</translation>
    </message>
    <message>
        <source>Connection Speed:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Actual Internet Speed:</source>
        <translation>Débit mesuré :</translation>
    </message>
    <message>
        <source>Free RAM Automatically when Physical Memory Usage exceeds</source>
        <translation>Libérer la mémoire quand son utilisation dépasse</translation>
    </message>
    <message>
        <source>Alert when Page File Usage exceeds</source>
        <translation>Alerter quand l&apos;espace d&apos;échange dépasse</translation>
    </message>
    <message>
        <source>Enable RAM Recovery Quick Keys</source>
        <translation>Raccourcis de libération de mémoire</translation>
    </message>
    <message>
        <source>Free RAM</source>
        <translation>Libérer la mémoire</translation>
    </message>
    <message>
        <source>Deep RAM Recovery</source>
        <translation>Libération profonde</translation>
    </message>
    <message>
        <source>Enable Popup Blocking</source>
        <translation>Bloquer les pop-ups</translation>
    </message>
    <message>
        <source>Allow Selected Popups</source>
        <translation>Autoriser les pop-ups choisis</translation>
    </message>
    <message>
        <source>Popups Blocked:</source>
        <translation>Pop-ups bloqués :</translation>
    </message>
    <message>
        <source>Allow Selected Popup</source>
        <translation>Autoriser ce pop-up</translation>
    </message>
    <message>
        <source>Clear Allowed List</source>
        <translation>Vider la liste autorisée</translation>
    </message>
    <message>
        <source>Detect and Remove Security Threats</source>
        <translation>Détecter et supprimer les menaces</translation>
    </message>
    <message>
        <source>Show Popup when Security Threat is Detected</source>
        <translation>Prévenir quand une menace est détectée</translation>
    </message>
    <message>
        <source>Scan System</source>
        <translation>Analyser le système</translation>
    </message>
    <message>
        <source>Remove Spywares</source>
        <translation>Supprimer les espions</translation>
    </message>
    <message>
        <source>Recent Startup Times</source>
        <translation>Derniers temps de démarrage</translation>
    </message>
    <message>
        <source>Autostarted Applications</source>
        <translation>Programmes lancés au démarrage</translation>
    </message>
    <message>
        <source>Optimize Startup Settings</source>
        <translation>Optimiser le démarrage</translation>
    </message>
    <message>
        <source>%1 Seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <source>Switched on</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Press Quick Keys...</source>
        <translation>Tapez les touches…</translation>
    </message>
    <message>
        <source>Optimize Internet Settings</source>
        <translation>Optimiser les réglages Internet</translation>
    </message>
    <message>
        <source>Optimize Browser Settings</source>
        <translation>Optimiser le navigateur</translation>
    </message>
    <message>
        <source>Restore Internet Settings</source>
        <translation>Restaurer les réglages Internet</translation>
    </message>
    <message>
        <source>Restore Browser Settings</source>
        <translation>Restaurer le navigateur</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a threat&apos;s result, then why</comment>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>QuickKeys</name>
    <message>
        <source>Crash Recovery</source>
        <translation>Récupération après plantage</translation>
    </message>
    <message>
        <source>Free RAM</source>
        <translation>Libérer la mémoire</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Quick keys need X11 or a desktop portal with global shortcuts; they do nothing here.</source>
        <translation>Les raccourcis clavier demandent X11 ou un portail de bureau avec raccourcis globaux ; ici, ils sont sans effet.</translation>
    </message>
    <message>
        <source>Window features need X11 or a Wayland desktop that lists its windows, such as sway.</source>
        <translation>Les fonctions de fenêtres demandent X11 ou un bureau Wayland qui liste ses fenêtres, comme sway.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Product Name: %1 version %2</source>
        <translation>Nom du produit : %1 version %2</translation>
    </message>
    <message>
        <source>KDE Plasma lists its windows only to the installed Velocitrone: this copy sees only X programs&apos; windows.</source>
        <translation>KDE Plasma ne liste ses fenêtres qu’au Velocitrone installé : cette copie ne voit que les fenêtres des programmes X.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Close to the tray</source>
        <translation>Fermer dans la zone de notification</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Garder au premier plan</translation>
    </message>
    <message>
        <source>Stop staying on top</source>
        <translation>Ne plus garder au premier plan</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Open Velocitrone</source>
        <translation>Ouvrir Velocitrone</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Afficher les détails</translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation>Masquer les détails</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Velocitrone Options</source>
        <translation>Options de Velocitrone</translation>
    </message>
    <message>
        <source>Load Velocitrone at startup</source>
        <translation>Lancer Velocitrone à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>Show Velocitrone Traybar Icon</source>
        <translation>Afficher Velocitrone dans la zone de notification</translation>
    </message>
    <message>
        <source>Show Velocitrone Icon</source>
        <translation>Afficher l&apos;icône de Velocitrone</translation>
    </message>
    <message>
        <source>Show Resource Usage Bars</source>
        <translation>Afficher les barres d&apos;utilisation</translation>
    </message>
    <message>
        <source>Serve Metrics for Prometheus on Port</source>
        <translation>Métriques pour Prometheus sur le port</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Velocitrone Status</source>
        <translation>État de Velocitrone</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>%1: no command with the id %2 that this user may change</source>
        <translation>%1 : aucune commande d’identifiant %2 que cet utilisateur puisse modifier</translation>
    </message>
    <message>
        <source>%1: no process with the id %2 that this user may change</source>
        <translation>%1 : aucun processus d’identifiant %2 que cet utilisateur puisse modifier</translation>
    </message>
    <message>
        <source>%1: no window with the id %2 that this user may change</source>
        <translation>%1 : aucune fenêtre d’identifiant %2 que cet utilisateur puisse modifier</translation>
    </message>
    <message>
        <source>%1: no autostart entry with the id %2 that this user may change</source>
        <translation>%1 : aucune entrée de démarrage d’identifiant %2 que cet utilisateur puisse modifier</translation>
    </message>
    <message>
        <source>--action needs a command word, a number and perhaps an argument</source>
        <translation>--action attend un mot de commande, un nombre et éventuellement un argument</translation>
    </message>
    <message>
        <source>--action: unknown command word &quot;%1&quot;</source>
        <translation>--action : mot de commande inconnu « %1 »</translation>
    </message>
    <message>
        <source>--action priority needs realtime, high, normal or low</source>
        <translation>--action priority attend realtime, high, normal ou low</translation>
    </message>
    <message>
        <source>add: &quot;%1&quot; cannot be an autostart entry&apos;s command: %2</source>
        <translation>add : « %1 » ne peut pas être la commande d’une entrée de démarrage : %2</translation>
    </message>
    <message>
        <source>start: could not start &quot;%1&quot;</source>
        <translation>start : impossible de lancer « %1 »</translation>
    </message>
    <message>
        <source>add: could not add &quot;%1&quot;</source>
        <translation>add : impossible d’ajouter « %1 »</translation>
    </message>
    <message>
        <source>No process, window or autostart entry has the id %1.</source>
        <translation>Aucun processus, aucune fenêtre ni aucune entrée de démarrage n’a l’identifiant %1.</translation>
    </message>
    <message>
        <source>--autostart takes no arguments</source>
        <translation>--autostart ne prend pas d’argument</translation>
    </message>
    <message>
        <source>--optimize needs internet or browser</source>
        <translation>--optimize attend internet ou browser</translation>
    </message>
    <message>
        <source>--describe needs at least one program name</source>
        <translation>--describe attend au moins un nom de programme</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>l’option %1 attend une valeur</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>l’option %1 ne prend pas de valeur</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 et %2 ne peuvent pas être donnés ensemble</translation>
    </message>
    <message>
        <source>unknown option %1 for %2</source>
        <translation>option inconnue %1 pour %2</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot; for %2</source>
        <translation>argument inattendu « %1 » pour %2</translation>
    </message>
    <message>
        <source>%1: unexpected argument &quot;%2&quot;</source>
        <translation>%1 : argument inattendu « %2 »</translation>
    </message>
    <message>
        <source>Write speed: %1 MB/s</source>
        <translation>Vitesse d’écriture : %1 Mo/s</translation>
    </message>
    <message>
        <source>Read speed: %1 MB/s</source>
        <translation>Vitesse de lecture : %1 Mo/s</translation>
    </message>
    <message>
        <source>--metrics-textfile needs a file path</source>
        <translation>--metrics-textfile attend un chemin de fichier</translation>
    </message>
    <message>
        <source>unknown argument &apos;%1&apos; for %2 (see --help)</source>
        <translation>argument inconnu « %1 » pour %2 (voir --help)</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 attend une valeur</translation>
    </message>
    <message>
        <source>%1 needs a whole number of milliseconds from %2 to %3</source>
        <translation>%1 attend un nombre entier de millisecondes de %2 à %3</translation>
    </message>
    <message>
        <source>listening on %1 (not this machine&apos;s loopback) needs --token-file</source>
        <translation>écouter sur %1 (autre que la boucle locale de cette machine) demande --token-file</translation>
    </message>
    <message>
        <source>%1 needs a whole number from %2 to %3</source>
        <translation>%1 attend un nombre entier de %2 à %3</translation>
    </message>
    <message>
        <source>--overview takes no arguments</source>
        <translation>--overview ne prend pas d’argument</translation>
    </message>
    <message>
        <source>could not switch on %1</source>
        <translation>impossible de réactiver %1</translation>
    </message>
    <message>
        <source>min: the desktop did not minimise the window %1</source>
        <translation>min : le bureau n’a pas réduit la fenêtre %1</translation>
    </message>
    <message>
        <source>max: the desktop did not maximise the window %1</source>
        <translation>max : le bureau n’a pas agrandi la fenêtre %1</translation>
    </message>
    <message>
        <source>norm: the desktop did not restore the window %1</source>
        <translation>norm : le bureau n’a pas restauré la fenêtre %1</translation>
    </message>
    <message>
        <source>show: the desktop did not show the window %1</source>
        <translation>show : le bureau n’a pas affiché la fenêtre %1</translation>
    </message>
    <message>
        <source>hide: the desktop did not hide the window %1</source>
        <translation>hide : le bureau n’a pas masqué la fenêtre %1</translation>
    </message>
    <message>
        <source>no display found (DISPLAY and WAYLAND_DISPLAY unset or unreachable); without one, use a terminal mode such as --monitor, --processes or restore (see --help)</source>
        <translation>aucun affichage trouvé (DISPLAY et WAYLAND_DISPLAY absents ou injoignables) ; sans affichage, utilisez un mode terminal comme --monitor, --processes ou restore (voir --help)</translation>
    </message>
    <message>
        <source>already running in this session; showing its window</source>
        <translation>déjà lancé dans cette session ; sa fenêtre s’affiche</translation>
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
CPU : %1 %
RAM : %2 %
Échange : %3 %
Réseau : %4 %
Disque : %5 %</translation>
    </message>
    <message>
        <source>CPU: %1%</source>
        <translation>CPU : %1 %</translation>
    </message>
    <message>
        <source>RAM: %1% (%2/%3)</source>
        <translation>RAM : %1 % (%2/%3)</translation>
    </message>
    <message>
        <source>Page: %1% (%2/%3)</source>
        <translation>Échange : %1 % (%2/%3)</translation>
    </message>
    <message>
        <source>Net: %1% (%2)</source>
        <translation>Réseau : %1 % (%2)</translation>
    </message>
    <message>
        <source>Disk: %1% (%2MB/s)</source>
        <translation>Disque : %1 % (%2 Mo/s)</translation>
    </message>
    <message>
        <source>Velocitrone</source>
        <translation>Velocitrone</translation>
    </message>
</context>
</TS>
