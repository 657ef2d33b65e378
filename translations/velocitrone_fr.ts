<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
</TS>
