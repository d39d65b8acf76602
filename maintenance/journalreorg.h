#pragma once
// The reorganisation report "Analyse.txt" of the company folder: Windows-1252 lines ended by
// CR LF, dated lines beginning "DDMMYY:HHNN ", titles framed by 75 "*" and sub-titles by 75 "-".
// The file keeps what earlier runs wrote; past 1,000,000 bytes only its last 500,000 bytes are
// kept before the next line. Each line written is also handed to the window's report box.
// Nothing here raises: a report that cannot be written never stops a run.

#include <QByteArray>
#include <QString>
#include <functional>

namespace maintenance {

// The text centred for a title line: n blanks on each side, n = (75 - length) / 2 rounded half to
// even, the whole cut to 69 characters; a text of 70 characters or more is kept whole.
QString TexteCentre(const QString& texte);

class JournalReorganisation
{
public:
    // Opens the report (closing the open one first), keeping its content.
    bool Ouvre(const QString& chemin);
    void Ferme();
    bool ouvert() const { return !m_chemin.isEmpty(); }
    const QString& chemin() const { return m_chemin; }

    void Ecrit(const QString& texte, bool date = false);
    void Titre(const QString& texte);
    void SousTitre(const QString& texte);

    // Called with every line written (without its line end): the window's report box.
    std::function<void(const QString&)> surLigne;

    static constexpr qint64 TailleMaximale = 1000000;
    static constexpr qint64 TailleGardee = 500000;

private:
    QString m_chemin; // Linux path of the open report
};

} // namespace maintenance
