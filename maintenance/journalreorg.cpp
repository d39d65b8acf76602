/*
 * Writes a text report line by line and passes each line to a callback. Only the path is kept
 * between calls: Ecrit opens and closes the file for each line, and the titles go through it too.
 */
#include "maintenance/journalreorg.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace maintenance {

QString TexteCentre(const QString& texte)
{
    if (texte.size() >= 70) return texte;
    // A text of 10 characters gets 32 blanks on each side (32.5 rounded to even), 74 in all, cut
    // to 69. With the three characters Titre and SousTitre add at each end, the line is 75 wide
    // like its frame.
    const int n = static_cast<int>(std::nearbyint((75.0 - texte.size()) / 2.0));
    const QString blancs(n, u' ');
    return QString(blancs + texte + blancs).left(69);
}

bool JournalReorganisation::Ouvre(const QString& chemin)
{
    Ferme();
    const QString reel = win::cheminLinux(chemin);
    QFile f(reel);
    // Opening for append creates a missing file and proves that it can be written. On failure the
    // path stays empty and Ecrit does nothing.
    if (!f.open(QIODevice::Append)) return false;
    m_chemin = reel;
    return true;
}

void JournalReorganisation::Ferme()
{
    m_chemin.clear();
}

void JournalReorganisation::Ecrit(const QString& texte, bool date)
{
    if (!ouvert()) return;
    const QString ligne = date ? vb::Format(vb::Variant(vb::Now()), QStringLiteral("ddmmyy:hhnn")) + u' ' + texte : texte;
    const QByteArray octets = codepage::toCp1252(ligne) + "\r\n";
    QFile f(m_chemin);
    if (f.size() > TailleMaximale) {
        // The file is written again aside and takes its name whole: a report cut halfway
        // never replaces the old one.
        QByteArray fin;
        if (f.open(QIODevice::ReadOnly)) {
            // With 1,000,200 bytes the reading starts at byte 500,200, so the latest lines are the
            // ones kept.
            f.seek(f.size() - TailleGardee);
            fin = f.read(TailleGardee);
            f.close();
        }
        QSaveFile nouveau(m_chemin);
        if (nouveau.open(QIODevice::WriteOnly)) {
            nouveau.write(fin);
            nouveau.write(octets);
            nouveau.commit();
        }
    } else if (f.open(QIODevice::Append)) {
        f.write(octets);
        f.close();
    }
    // The callback receives the line even when the file could not be opened this time.
    if (surLigne) surLigne(ligne);
}

void JournalReorganisation::Titre(const QString& texte)
{
    const QString cadre(75, u'*');
    Ecrit(cadre);
    Ecrit(QStringLiteral("** ") + TexteCentre(texte) + QStringLiteral(" **"));
    Ecrit(cadre);
}

void JournalReorganisation::SousTitre(const QString& texte)
{
    const QString cadre(75, u'-');
    Ecrit(QString());
    Ecrit(cadre);
    Ecrit(QStringLiteral("-- ") + TexteCentre(texte) + QStringLiteral(" --"));
    Ecrit(cadre);
    Ecrit(QString());
}

} // namespace maintenance
