#include "core/ecran.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cmath>

namespace core {

namespace {

    RECT g_decouverte;
    std::function<void()> g_chargeurDeclencheurs;

    // The reference screen's metrics: a caption of 19 pixels and a sizable border of 4.
    constexpr int kHauteurTitre = 19;
    constexpr int kBordureRedimensionnable = 4;

    QWidget* zoneConteneur(forms::Control& c)
    {
        c.widget(); // loads the window
        return c.Container() ? c.Container()->zoneClient() : c.Parent().zoneClient();
    }

    // Pixels of the control's container in the container's own units.
    double unitesX(const forms::Control& c, double pixels)
    {
        return pixels * forms::Screen::TwipsPerPixelX / c.echelleX();
    }
    double unitesY(const forms::Control& c, double pixels)
    {
        return pixels * forms::Screen::TwipsPerPixelY / c.echelleY();
    }

    QString sansZerosFinaux(QString s)
    {
        s = s.trimmed();
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }

    QString premiereLigne(const QString& cheminLinux)
    {
        QFile f(cheminLinux);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray l = f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return codepage::fromCp1252(l);
    }

    // A file of the folder by its name, without regard to case.
    QString fichierDans(const QDir& dossier, const QString& nom)
    {
        for (const QString& f : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (f.compare(nom, Qt::CaseInsensitive) == 0) return dossier.filePath(f);
        return {};
    }

} // namespace

int HauteurCadre()
{
    return kHauteurTitre + kBordureRedimensionnable;
}

int PixelsEcranY(double taille)
{
    return static_cast<int>(std::nearbyint(taille * 15.0 / forms::Screen::TwipsPerPixelY));
}

Bords BordsFenetre(forms::Form& fenetre)
{
    fenetre.widget();
    const QWidget* client = fenetre.zoneClient();
    const int largeur = static_cast<int>(std::lround(fenetre.Width() / forms::Screen::TwipsPerPixelX));
    const int hauteur = static_cast<int>(std::lround(fenetre.Height() / forms::Screen::TwipsPerPixelY));
    return { largeur - (client ? client->width() : 0) + 1, hauteur - (client ? client->height() : 0) + 1 };
}

void TailleLabel(forms::Label& label, double largeur)
{
    label.AutoSize(false);
    if (largeur >= 0) {
        label.WordWrap(true);
        label.Width(largeur);
    } else {
        label.WordWrap(false);
    }
    label.AutoSize(true);
}

void DefileZone(forms::Surface& surface, const RECT& zone, int dx, int dy)
{
    const QRect r(QPoint(zone.left, zone.top), QPoint(zone.right - 1, zone.bottom - 1));
    surface.ScrollDC(r, dx, dy);
    RECT d = zone;
    if (dy > 0)
        d.bottom = std::min(zone.bottom, zone.top + dy);
    else if (dy < 0)
        d.top = std::max(zone.top, zone.bottom + dy);
    if (dx > 0)
        d.right = std::min(zone.right, zone.left + dx);
    else if (dx < 0)
        d.left = std::max(zone.left, zone.right + dx);
    if (dx != 0 && dy != 0) d = zone; // two bands: their bounding box is the whole rectangle
    if (dx == 0 && dy == 0) d = RECT {};
    g_decouverte = d;
}

RECT ZoneDecouverte()
{
    return g_decouverte;
}

void RecopieZoneEcran(forms::Form& fenetre, const RECT& zone)
{
    QWidget* w = fenetre.zoneClient() ? fenetre.zoneClient() : fenetre.widget();
    if (!w) return;
    w->repaint(QRect(QPoint(zone.left, zone.top), QPoint(zone.right, zone.bottom)));
}

void AncreControle(forms::Control& controle, long gauche, long haut, long margeDroite, long margeBas)
{
    const QWidget* zone = zoneConteneur(controle);
    if (!zone) return;
    const double largeur = controle.Width() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
    const double hauteur = controle.Height() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
    double x1 = controle.Left() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
    double y1 = controle.Top() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
    double x2 = x1 + largeur;
    double y2 = y1 + hauteur;
    // Each axis: both sides given size the control; one side given moves it at its size.
    const auto axe = [](long debut, long marge, double client, double taille, double& a, double& b) {
        if (debut >= 0) a = debut;
        if (marge >= 0) b = client - marge;
        if (debut >= 0 && marge < 0)
            b = a + taille;
        else if (debut < 0 && marge >= 0)
            a = b - taille;
    };
    axe(gauche, margeDroite, zone->width(), largeur, x1, x2);
    axe(haut, margeBas, zone->height(), hauteur, y1, y2);
    controle.Move(
        unitesX(controle, x1), unitesY(controle, y1), unitesX(controle, x2 - x1), unitesY(controle, y2 - y1));
}

void CentreControle(forms::Control& controle, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical) return;
    const QWidget* zone = zoneConteneur(controle);
    if (!zone) return;
    double gauche = controle.Left();
    double haut = controle.Top();
    if (horizontal) {
        const double largeur = controle.Width() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
        gauche = unitesX(controle, (zone->width() - largeur) / 2);
    }
    if (vertical) {
        const double hauteur = controle.Height() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
        haut = unitesY(controle, (zone->height() - hauteur) / 2);
    }
    controle.Move(gauche, haut);
}

bool ApplicationActive()
{
    forms::Form* active = forms::Screen::ActiveForm();
    if (!active || !active->Loaded()) return false;
    return qorctl::QORGetWindowTask(active->hWnd()) == qorctl::QORGetCurrentTask();
}

void IconeApplication(forms::Form& principale, const QString& fichierIcone)
{
    if (!FichierExiste(fichierIcone)) return;
    const QIcon icone(win::cheminLinux(fichierIcone));
    if (icone.isNull()) return;
    principale.Icon(icone);
    // The task bar shows the program's icon.
    QApplication::setWindowIcon(icone);
}

QString FichierTemp(const QString& prefixe)
{
    QString dossier = win::GetTempPath();
    if (dossier.isEmpty()) dossier = programme().RepProgramme;
    return win::GetTempFileName(dossier, prefixe.left(3));
}

QString RepertoireSysteme()
{
    return sansZerosFinaux(win::GetSystemDirectory());
}

QString RepertoireWindows()
{
    return sansZerosFinaux(win::GetWindowsDirectory());
}

QString LitWinIni(const QString& section, const QString& cle)
{
    QString retour;
    const int n = win::GetProfileString(section, cle, QString(), retour, 1024);
    return retour.left(n);
}

void RazCleIni(const QString& fichierIni, const QString& section, const QString& cle)
{
    EcritProfil(section, cle, QStringLiteral("0"), fichierIni);
}

void CreeChemin(const QString& chemin)
{
    // A Linux path ("/srv/x") has no drive to pass over.
    const bool cheminUnix = chemin.startsWith(u'/');
    const QChar separateur = cheminUnix ? u'/' : u'\\';
    const QStringList parties = chemin.split(separateur);
    // "\\server\share\...": the server is reached, never made.
    const bool reseau = chemin.startsWith(QLatin1String("\\\\"));
    QString prefixe = reseau ? QStringLiteral("\\\\") : cheminUnix ? QStringLiteral("/") : QString();
    bool premier = !cheminUnix;
    for (const QString& partie : parties) {
        if (partie.isEmpty()) continue;
        prefixe += partie + separateur;
        if (premier) {
            premier = false;
            continue;
        }
        if (!DossierExiste(prefixe)) win::CreateDirectory(prefixe);
    }
}

bool VerifPlaceDisque()
{
    const QString donnees = programme().RepDonnees;
    double libres = 0;
    // A drive letter counts as the Windows code does; a network or Linux path is measured as such.
    if (donnees.size() >= 2 && donnees.at(1) == u':' && donnees.at(0).isLetter())
        libres = qorctl::GetDiskFree(donnees.at(0).toUpper().unicode() - 64);
    else if (!donnees.isEmpty())
        libres = qorctl::GetDiskFree(donnees);
    return VerifPlaceDisque(libres);
}

bool VerifPlaceDisque(double libres)
{
    if (libres > 0 && libres < 1000000) {
        return MsgBoite(QStringLiteral("!#Attention ! Votre disque dur arrive à saturation.")
                       + QStringLiteral("@Nous vous invitons à supprimer les fichiers ou")
                       + QStringLiteral("@les documents devenus inutiles."),
                   QStringLiteral("Place Disque"), QStringLiteral("+-&Quitter;&Continuer"))
            == 2;
    }
    return true;
}

QStringList EntreesDossiers(bool sansOuverte)
{
    QStringList entrees;
    const Programme& p = programme();
    const int longueur = p.LongueurCodeDossier();
    const QDir donnees(win::cheminLinux(p.RepDonnees));
    const QString ouverte = dossier().RepDossier;
    const QStringList noms = donnees.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& nom : noms) {
        if (sansOuverte && !ouverte.isEmpty()
            && QString(p.RepDonnees + nom + u'\\').compare(ouverte, Qt::CaseInsensitive) == 0)
            continue;
        if (nom.contains(u'.') || !QFileInfo(donnees.filePath(nom)).isDir()) continue;
        QString code;
        QString marqueur;
        if (longueur == 2) {
            if (!nom.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)) continue;
            code = nom.mid(3, 2);
            marqueur = QStringLiteral("Ste") + code + QStringLiteral(".Dat");
        } else {
            if (nom.trimmed().size() >= 9) continue;
            code = nom.leftJustified(longueur, u' ');
            marqueur = QStringLiteral("Ste.Dat");
        }
        const QString fichier = fichierDans(QDir(donnees.filePath(nom)), marqueur);
        const QString raison = fichier.isEmpty() ? QString() : premiereLigne(fichier);
        if (raison.isEmpty()) continue;
        entrees << code + u'\t' + raison;
    }
    return entrees;
}

void ListeDossiers(forms::ListBox& liste, bool sansOuverte)
{
    const int pointeur = forms::Screen::MousePointer();
    forms::Screen::MousePointer(forms::vbHourglass);
    liste.Clear();
    liste.TabStops({ 63 });
    for (const QString& e : EntreesDossiers(sansOuverte))
        liste.AddItem(e);
    forms::Screen::MousePointer(pointeur == forms::vbHourglass ? forms::vbDefault : pointeur);
}

void ChargeDeclencheursSiOuvert()
{
    if (dossier().EtatDossier == 0 && g_chargeurDeclencheurs) g_chargeurDeclencheurs();
}

void installeChargeurDeclencheurs(std::function<void()> chargeur)
{
    g_chargeurDeclencheurs = std::move(chargeur);
}

} // namespace core
