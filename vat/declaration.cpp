/*
 * Keeps the header of a VAT declaration in EnteteTVA and works out the credit carried into it.
 * GereEnteteTVA runs one action at a time on the caller's DeclarationCourante: a search or a new
 * period fills it, writing sends its dates to the table, deleting leaves it as it is.
 * CodeDeclaration links the two tables, since rows of LigneTVA know their declaration by its Code
 * and not by its reference. CreditTVAReporte reads that link backwards in time, from the start
 * date to the preceding declaration.
 */
#include "vat/declaration.h"

#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "vat/codes.h"
#include "vat/ecriture.h"

namespace vat {

namespace {

    // An empty field gives a default DateVB and does not reach CDate.
    vb::DateVB dateChamp(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? vb::DateVB() : vb::CDate(v);
    }

} // namespace

long CodeDeclaration(const QString& reference)
{
    // 0 stands for "no row", and GereEnteteTVA relies on it to choose between INSERT and UPDATE
    // and to skip a deletion.
    const vb::Variant code = core::ValeurRequete(
        QStringLiteral("SELECT Code FROM EnteteTVA WHERE Reference = ") + jetsql::sqlTexte(reference));
    return core::EstVide(code) ? 0 : vb::CLng(code);
}

double CreditTVAReporte(const vb::DateVB& debut)
{
    // The comparison is strict, so a declaration does not count as its own predecessor. With
    // declarations starting on 1 January and 1 February, a start of 1 March takes the February
    // one; on equal dates the higher Code wins.
    const vb::Variant code = core::ValeurRequete(QStringLiteral("SELECT TOP 1 Code FROM EnteteTVA WHERE DateDebut < ")
        + jetsql::sqlDate(debut) + QStringLiteral(" ORDER BY DateDebut DESC, Code DESC"));
    if (core::EstVide(code)) return 0;
    const vb::Variant montant = core::ValeurRequete(QStringLiteral("SELECT ValeurXML as Montant FROM LigneTVA WHERE CodeTVA=")
        + QString::number(vb::CLng(code)) + QStringLiteral(" AND CodeRubrique = 'JC'"));
    return core::ValNum(montant);
}

bool GereEnteteTVA(DeclarationCourante& d, ActionEntete action, const QString& reference)
{
    switch (action) {
    case ActionEntete::Cherche: {
        // When nothing is found the declaration is left untouched. When a row is found, CreditTVA
        // still keeps its former value, as this action does not read it.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM EnteteTVA WHERE Reference = ") + jetsql::sqlTexte(reference),
            dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        if (trouve) {
            d.ReferenceDeclaration = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Reference")));
            d.DateDebut = dateChamp(rs, QStringLiteral("DateDebut"));
            d.DateFin = dateChamp(rs, QStringLiteral("DateFin"));
            d.Definitive = vb::CBool(core::ValeurChamp(rs, QStringLiteral("Edition")));
        }
        core::FermeRecordset(rs);
        return trouve;
    }
    case ActionEntete::Nouvelle: {
        // The period goes into locals first, so a reference without a period leaves the
        // declaration as it was. Nothing is stored until Ecrit is asked for.
        vb::DateVB debut, fin;
        if (!PeriodeReference(reference, debut, fin)) return false;
        d.ReferenceDeclaration = reference;
        d.DateDebut = debut;
        d.DateFin = fin;
        d.CreditTVA = CreditTVAReporte(debut);
        d.Definitive = false;
        return true;
    }
    case ActionEntete::Ecrit: {
        const QString sqlRef = jetsql::sqlTexte(reference);
        const QString maintenant = jetsql::sqlDate(vb::Now());
        // The dates come from the declaration but the row is chosen by the reference passed in. An
        // UPDATE leaves Edition alone, so rewriting the header does not change its final state; a
        // new row starts at False.
        const QString sql = CodeDeclaration(reference) == 0
            ? QString(QStringLiteral("INSERT INTO EnteteTVA (Reference, DateDebut, DateFin, DateTVA, Edition) VALUES (") + sqlRef
                + u',' + jetsql::sqlDate(d.DateDebut) + u',' + jetsql::sqlDate(d.DateFin) + u',' + maintenant
                + QStringLiteral(", False)"))
            : QString(QStringLiteral("UPDATE EnteteTVA SET DateDebut = ") + jetsql::sqlDate(d.DateDebut)
                + QStringLiteral(", DateFin = ") + jetsql::sqlDate(d.DateFin) + QStringLiteral(", DateTVA = ") + maintenant
                + QStringLiteral(" WHERE Reference = ") + sqlRef);
        // The declaration takes the reference and the credit after the write has succeeded, so a
        // failure leaves it unchanged.
        if (core::ExecuteSQLTransaction(sql) != core::StatutOk) return false;
        d.ReferenceDeclaration = reference;
        d.CreditTVA = CreditTVAReporte(d.DateDebut);
        return true;
    }
    case ActionEntete::Supprime: {
        // The Code must be read before the header goes, because it is the key to the rows of
        // LigneTVA. No header counts as success: there is nothing to delete.
        const long code = CodeDeclaration(reference);
        if (code == 0) return true;
        return EcritEnTransaction(QStringLiteral("Déclaration de TVA (SUPPR)"), [&] {
            core::ExecuteSQL(QStringLiteral("DELETE * FROM EnteteTVA WHERE Reference=") + jetsql::sqlTexte(reference));
            core::ExecuteSQL(QStringLiteral("DELETE * FROM LigneTVA WHERE CodeTVA=") + QString::number(code));
            return true;
        });
    }
    }
    return false;
}

} // namespace vat
