/*
 * Reads the fax tables into list lines, formats a line for display, purges the journal and
 * corrects the number of a fax in error. The functions that touch data share the database in
 * etatFax().BaseFax; when it is absent, or raises vb::Erreur, they report it through their result,
 * a shorter list or false, and show no message.
 */
#include "fax/gestionnaire.h"

#include "company/poste.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "fax/archive.h"
#include "fax/fax.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"

namespace fax {

QString ConcepteursListes()
{
    if (!etatFax().PortFax.isEmpty()) {
        const QString util = LitParamFax(SectionFax, QStringLiteral("UTIL"));
        // "//" matches rows whose Concepteur is null or empty, since LignesFax puts a slash on
        // both sides of the value before searching.
        return util.isEmpty() ? QStringLiteral("//") : util;
    }
    return u'/' + company::IdentifiantOrdinateur() + u'/';
}

QList<LigneFax> LignesFax(const QString& table, const std::optional<QString>& concepteurs)
{
    QList<LigneFax> lignes;
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) return lignes;
    try {
        // Opened as a table because the index chosen next sets the order of the lines.
        dao::Recordset rs = base.OpenRecordset(table, dao::dbOpenTable);
        rs.setIndex(table == QLatin1String("Journal") || table == QLatin1String("Archive") ? QStringLiteral("DateHeureEnv")
                                                                                          : QStringLiteral("Date"));
        const dao::Field id = rs(QStringLiteral("IdFax"));
        const dao::Field titre = rs(QStringLiteral("TitreFax"));
        const dao::Field nom = rs(QStringLiteral("NomTiers"));
        std::optional<dao::Field> concepteur;
        if (concepteurs) concepteur = rs(QStringLiteral("Concepteur"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (concepteur) {
                const vb::Variant c = concepteur->Value();
                // The slashes force whole names to match: "1" is looked for as "/1/", which "/12/"
                // does not contain.
                if (!concepteurs->contains(u'/' + (vb::IsNull(c) ? QString() : vb::CStr(c)) + u'/')) continue;
            }
            const vb::Variant t = titre.Value();
            const vb::Variant n = nom.Value();
            lignes.append({ vb::CLng(id.Value()), vb::IsNull(t) ? QString() : vb::CStr(t),
                vb::IsNull(n) ? QString() : vb::CStr(n) });
        }
        // An error midway skips this close, and the lines already read are still returned.
        rs.Close();
    } catch (const vb::Erreur&) {
    }
    return lignes;
}

QString TexteLigneFax(const LigneFax& ligne, const std::function<double(const QString&)>& largeur, double largeurMax,
    bool enAttente)
{
    QString titre = ligne.titre.isEmpty() ? QStringLiteral("Pas de Titre") : ligne.titre;
    // With 10 units a character and a limit of 50, "Facture" is cut to "Factu" and becomes
    // "Factu...". Without a measuring function the title stays whole.
    if (largeur && largeur(titre) > largeurMax) {
        while (!titre.isEmpty() && largeur(titre) > largeurMax) titre.chop(1);
        titre += QStringLiteral("...");
    }
    if (enAttente) titre = titre.left(12);
    return titre + u'\t' + (ligne.nomTiers.isEmpty() ? QStringLiteral("Pas de nom") : ligne.nomTiers);
}

bool PurgeJournalFax(const QString& style)
{
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) return false;
    QString sql;
    if (style == QLatin1String("ANNUL")) {
        sql = QStringLiteral("Delete from Journal where Resultat='Emission annulée'");
    } else {
        // " 30 " gives 30 and 0 is accepted; empty text, "abc" or "-1" return false before the
        // database is touched.
        bool ok = false;
        const int jours = style.trimmed().toInt(&ok);
        if (!ok || jours < 0) return false;
        sql = QStringLiteral("Delete from Journal where ") + ClauseEnvoyesAvant(jours);
    }
    try {
        base.Execute(sql);
    } catch (const vb::Erreur&) {
        return false;
    }
    return true;
}

bool ModifieNumeroFaxEnErreur(int idFax, const QString& numero)
{
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) return false;
    try {
        dao::Recordset rs = base.OpenRecordset(QStringLiteral("Erreur"), dao::dbOpenTable);
        rs.setLockEdits(false);
        rs.setIndex(QStringLiteral("IdFax"));
        // Seek searches the index set just before, so that order must stay.
        rs.Seek(QStringLiteral("="), idFax);
        if (rs.NoMatch()) return false;
        rs.Edit();
        rs(QStringLiteral("NumFax")) = vb::Variant(numero.left(30));
        const bool ok = core::MajEnregistrement(rs) == core::StatutOk;
        rs.Close();
        return ok;
    } catch (const vb::Erreur&) {
        return false;
    }
}

} // namespace fax
