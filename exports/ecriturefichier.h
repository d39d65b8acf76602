#pragma once
// What the writers of the export files share: the file written aside through a buffer, field
// reading, the journals' totals, the end and refusal results.

#include "exports/edificas.h"

#include "core/modbase.h"
#include "platform/codepage/codepage.h"
#include "core/formulaires.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"

#include <QSaveFile>
#include <cmath>
#include <functional>
#include <vector>

namespace exports::detail {

// The fields of a layout by kind: a literal, a text, a number, an amount, blanks.
inline Champ L(int position, const QString& texte) { return { position, int(texte.size()), Genre::Litteral, texte }; }
inline Champ T(int position, int largeur) { return { position, largeur, Genre::Texte, {} }; }
inline Champ N(int position, int largeur) { return { position, largeur, Genre::Nombre, {} }; }
inline Champ M(int position, int largeur) { return { position, largeur, Genre::Montant, {} }; }
inline Champ B(int position, int largeur) { return { position, largeur, Genre::Blancs, {} }; }
inline QString S(const char* texte) { return QString::fromLatin1(texte); }

class Fichier
{
public:
    explicit Fichier(const QString& chemin)
        : m_fichier(win::cheminLinux(chemin))
    {
        m_tampon.reserve(1 << 16);
    }
    bool ouvre() { return m_fichier.open(QIODevice::WriteOnly); }
    QString erreur() const { return m_fichier.errorString(); }
    void ecrit(const QString& ligne)
    {
        m_tampon += codepage::toCp1252(core::SansAccents(ligne));
        m_tampon += "\r\n";
        if (m_tampon.size() >= (1 << 16)) vide();
    }
    bool termine()
    {
        vide();
        return m_fichier.commit();
    }

private:
    void vide()
    {
        m_fichier.write(m_tampon);
        m_tampon.clear();
    }
    QSaveFile m_fichier;
    QByteArray m_tampon;
};

inline QString texte(const dao::Recordset& rs, const QString& champ) { return vb::CStr(core::ValeurChamp(rs, champ)); }
inline double nombre(const dao::Recordset& rs, const QString& champ) { return vb::CDbl(core::ValeurChamp(rs, champ)); }

struct Totaux
{
    long lignes = 0;
    double dp = 0, dn = 0, cp = 0, cn = 0;
    void ajoute(const Totaux& t)
    {
        lignes += t.lignes;
        dp += t.dp;
        dn += t.dn;
        cp += t.cp;
        cn += t.cn;
    }
    QStringList valeurs() const
    {
        return { QString::number(lignes), FormeSimple(dp), FormeSimple(dn), FormeSimple(cp), FormeSimple(cn) };
    }
};

inline QString genreJournal(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("A")) return QStringLiteral("ACH");
    if (t == QLatin1String("V")) return QStringLiteral("VEN");
    if (t == QLatin1String("T")) return QStringLiteral("TRE");
    if (t == QLatin1String("D")) return QStringLiteral("OPD");
    return QStringLiteral("SAN");
}

inline QString dateLigne(const vb::Variant& d)
{
    if (d.isNull() || d.isEmpty()) return QString();
    return vb::Format(d, QStringLiteral("yyyymmdd"));
}

inline ResultatExport interrompu()
{
    ResultatExport r;
    r.interrompu = true;
    return r;
}

inline ResultatExport nonOuvert(const Fichier& f)
{
    ResultatExport r;
    r.message = QStringLiteral("!#Impossible d'écrire le fichier.@") + f.erreur();
    return r;
}

inline QString fin(long n) { return QStringLiteral("i# ") + QString::number(n) + QStringLiteral(" enregistrements générés."); }

// An amount too wide for its field stops the run: the file is left as it was.
template <class Ecrivain> ResultatExport protege(Ecrivain ecrivain)
{
    try {
        return ecrivain();
    } catch (const MontantTropLong& e) {
        ResultatExport r;
        r.message = QStringLiteral("!#") + e.message();
        return r;
    }
}

struct Journal
{
    QString code, nom, type;
};
// Every journal, by code.
std::vector<Journal> Journaux();
// The conditions on the lines after the journal's: dates, carry-forward lines, and the voucher
// states through a subquery on EcrEnt, or on EcrEnt joined to the lines (`jointure`).
QString ConditionsLignes(const SelectionEcritures& selection, bool jointure);

// Writes each journal (its header, its lines through `ligne`, its trailer with its count and
// totals), then the file's two trailers, and puts the file in place.
using EcritLigne = std::function<void(const dao::Recordset& rs, const QString& compte, double montant, bool debit, const QString& signe)>;
ResultatExport EcritJournaux(Fichier& f, const QHash<QString, Disposition>& d, dao::QueryDef& requete,
    const std::vector<Journal>& journaux, SuiviExport* suivi, const EcritLigne& ligne);

} // namespace exports::detail
