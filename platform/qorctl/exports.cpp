#include "platform/qorctl/exports.h"

#include "platform/forms/controle.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QStorageInfo>
#include <QWidget>
#include <algorithm>

namespace qorctl {

namespace {

    struct Etat
    {
        bool erreurSaisie = false;
        int keyLostFocus = 0;
        int modeFleches = 0;
        std::function<QString(int)> resolveur;
        std::function<void()> arret;
        std::function<void(long)> remiseAZero;
    };

    Etat& etat()
    {
        static Etat e;
        return e;
    }

    long enVb(const QColor& c)
    {
        return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
    }

    QColor deVb(long couleur)
    {
        return forms::couleurQt(couleur);
    }

    QString dossierLecteur(int lecteur)
    {
        const auto& r = etat().resolveur;
        const QString dossier = r ? r(lecteur) : QString();
        return dossier.isEmpty() ? QStringLiteral("/") : dossier;
    }

} // namespace

bool ErreurSaisie()
{
    return etat().erreurSaisie;
}
int KeyLostFocus()
{
    return etat().keyLostFocus;
}

void noteSortie(bool erreur, int touche)
{
    etat().erreurSaisie = erreur;
    etat().keyLostFocus = touche;
}

int GestFleches(int mode)
{
    const int avant = etat().modeFleches;
    etat().modeFleches = mode;
    return avant;
}

int modeFleches()
{
    return etat().modeFleches;
}

// A third of the way to white, or a quarter of the way to black: two steps still leave a
// shade apart from white and black.
long Eclaircir(long couleur)
{
    const QColor c = deVb(couleur);
    auto vers = [](int v) { return v + (255 - v) / 3; };
    return enVb(QColor(vers(c.red()), vers(c.green()), vers(c.blue())));
}

long Assombrir(long couleur)
{
    const QColor c = deVb(couleur);
    auto vers = [](int v) { return v * 3 / 4; };
    return enVb(QColor(vers(c.red()), vers(c.green()), vers(c.blue())));
}

long Melanger(long couleur1, long couleur2, int pourcentage)
{
    const QColor a = deVb(couleur1);
    const QColor b = deVb(couleur2);
    const int p = std::clamp(pourcentage, 0, 100);
    auto mele = [p](int x, int y) { return (x * (100 - p) + y * p + 50) / 100; };
    return enVb(QColor(mele(a.red(), b.red()), mele(a.green(), b.green()), mele(a.blue(), b.blue())));
}

long QorMakeLong(int bas, int haut)
{
    return long((unsigned(haut) & 0xFFFF) << 16 | (unsigned(bas) & 0xFFFF));
}
int QorLoWord(long valeur)
{
    return int(valeur & 0xFFFF);
}
int QorHiWord(long valeur)
{
    return int((valeur >> 16) & 0xFFFF);
}

long GetTextExtent(const QFont& police, const QString& texte, int nombre)
{
    const QFontMetrics m(police);
    const QString partie = nombre < 0 ? texte : texte.left(nombre);
    return QorMakeLong(m.horizontalAdvance(partie), m.height());
}

long GetTextExtent(const QWidget* surface, const QString& texte, int nombre)
{
    return GetTextExtent(surface ? surface->font() : QApplication::font(), texte, nombre);
}

double GetDiskFree(const QString& chemin)
{
    const QStorageInfo info(chemin);
    return info.isValid() ? double(info.bytesAvailable()) : 0.0;
}

double GetDiskTotal(const QString& chemin)
{
    const QStorageInfo info(chemin);
    return info.isValid() ? double(info.bytesTotal()) : 0.0;
}

double GetDiskFree(int lecteur)
{
    return GetDiskFree(dossierLecteur(lecteur));
}
double GetDiskTotal(int lecteur)
{
    return GetDiskTotal(dossierLecteur(lecteur));
}

void resolveurLecteurs(std::function<QString(int)> resolveur)
{
    etat().resolveur = std::move(resolveur);
}

Point MoveTo(Point& courant, int x, int y)
{
    const Point avant = courant;
    courant = { x, y };
    return avant;
}

void StopImpression()
{
    if (etat().arret) etat().arret();
}

void ResetPrinter(long imprimante)
{
    if (etat().remiseAZero) etat().remiseAZero(imprimante);
}

void crochetsImpression(std::function<void()> arret, std::function<void(long)> remiseAZero)
{
    etat().arret = std::move(arret);
    etat().remiseAZero = std::move(remiseAZero);
}

long QORGetCurrentTask()
{
    return long(QCoreApplication::applicationPid());
}

// No window (another program is active) belongs to no task of this program.
long QORGetWindowTask(long hwnd)
{
    return hwnd == 0 ? 0 : QORGetCurrentTask();
}

void reinitialiseEtat()
{
    etat() = Etat();
}

} // namespace qorctl
