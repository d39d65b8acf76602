/*
 * Builds the SQL statement that lists the deferred entries and hands the print job to the engine.
 * RequeteEditionSimple turns the criteria into one SELECT, and EditionSimple::Imprime opens it
 * once to see whether a row comes back before it fills the job. The job points back at the
 * EditionSimple object as its owner, and Proprietaire answers with the statement Imprime left in
 * m_requete, so the printed rows come from the same text as the tested ones. A typeEdition of 1
 * picks the treasury variants; other values fall to purchases and sales.
 */
#include "deferred/edition.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/impression.h"

#include <QStringList>

namespace deferred {

namespace {

    // Jet reads a # literal month first, whatever the display format: 5 March 2024 must give
    // #03/05/2024#, as a day-first text would swap the two numbers.
    QString dateJet(const vb::Variant& d)
    {
        return QStringLiteral("#") + vb::Format(core::DateSiecle(d), QStringLiteral("mm/dd/yyyy")) + QStringLiteral("#");
    }

    // The engine's literal of a value the criterion produced.
    QString litteral(const vb::Variant& v)
    {
        // A date needs its # delimiters; a value of another kind goes in as text through sqlTexte.
        if (v.kind() == vb::Kind::Date) return dateJet(v);
        return jetsql::sqlTexte(vb::CStr(v));
    }

} // namespace

QString CodeEditionSimple(int typeEdition)
{
    return typeEdition == 1 ? QStringLiteral("EDITSIMPT") : QStringLiteral("EDITSIMP");
}

QString TitreEditionSimple(int typeEdition)
{
    return typeEdition == 1 ? QStringLiteral("Editions des saisie différées de trésorerie")
                            : QStringLiteral("Editions des saisie différées d'achats/ventes");
}

int AideEditionSimple(int typeEdition)
{
    return typeEdition == 1 ? 31 : 30;
}

QString ConditionTypeJournaux(int typeEdition)
{
    return typeEdition == 1 ? QStringLiteral("Journaux.Type = 'T'") : QStringLiteral("Journaux.Type = 'A' OR Journaux.Type ='V'");
}

std::optional<QString> RequeteEditionSimple(const CriteresEditionSimple& c, QString* erreur)
{
    QStringList conditions;
    // AND binds tighter than OR, so without these brackets the period and the journals would
    // restrict the 'V' journals alone.
    conditions << QStringLiteral("( ") + ConditionTypeJournaux(c.typeEdition) + QStringLiteral(" )");
    vb::Variant du = core::DateSiecle(c.du), au = core::DateSiecle(c.au);
    // A period typed backwards is turned round, since BETWEEN 31/12 AND 01/01 would be a wrong
    // range. With one bound empty there is nothing to compare, and that side stays open.
    if (!core::EstVide(du) && !core::EstVide(au) && vb::CDbl(du) > vb::CDbl(au)) std::swap(du, au);
    if (!core::EstVide(du) && !core::EstVide(au))
        conditions << QStringLiteral("(EcrSimple.[Date] BETWEEN ") + dateJet(du) + QStringLiteral(" AND ") + dateJet(au)
                + QStringLiteral(")");
    else if (!core::EstVide(du))
        conditions << QStringLiteral("(EcrSimple.[Date] >= ") + dateJet(du) + QStringLiteral(")");
    else if (!core::EstVide(au))
        conditions << QStringLiteral("(EcrSimple.[Date] <= ") + dateJet(au) + QStringLiteral(")");
    Requete r;
    // CritereJournaux returns a condition that holds parameter names and leaves their values in r.
    // The engine receives plain text without parameters, so the loop below writes each value in
    // place of its name.
    const std::optional<QString> journaux = CritereJournaux(c.journaux, QStringLiteral("EcrSimple.Journal"), r, erreur);
    if (!journaux) return std::nullopt;
    QString conditionJournaux = *journaux;
    // Every parameter of the criterion, from the last so that pV1 does not eat pV10.
    for (qsizetype i = r.valeurs().size() - 1; i >= 0; --i)
        conditionJournaux.replace(r.valeurs().at(i).first, litteral(r.valeurs().at(i).second));
    // An empty journal condition is left out, because joining it would leave an AND with nothing
    // beside it.
    if (!conditionJournaux.isEmpty()) conditions << conditionJournaux;
    // The filter may hold an OR of its own, hence the brackets.
    if (!c.filtre.trimmed().isEmpty()) conditions << QStringLiteral("(") + c.filtre + QStringLiteral(")");
    // Rows of Type 'A' are multiplied by -1, so a Montant of 120 gives a MontantSigne of -120
    // while EcrSimple.* still carries the 120.
    return QStringLiteral("SELECT EcrSimple.*, IIF(EcrSimple.Type = 'A', -1, 1) * EcrSimple.Montant AS MontantSigne, "
                          "IIF(EcrSimple.Type = 'A', -1, 1) * EcrSimple.MontantHT AS MontantHTSigne, "
                          "IIF(EcrSimple.Type = 'A', -1, 1) * EcrSimple.MontantTva AS MontantTvaSigne "
                          " FROM EcrSimple INNER JOIN Journaux ON EcrSimple.Journal = Journaux.Code "
                          " WHERE ")
        + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY EcrSimple.Journal, EcrSimple.Compteur, EcrSimple.Reference;");
}

EditionSimple::EditionSimple(CriteresEditionSimple criteres)
    : m_criteres(std::move(criteres))
{
}

vb::Variant EditionSimple::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    (void)args;
    const QString v = verbe.trimmed().toUpper();
    if (v == QLatin1String("INITSQL") || v == QLatin1String("MYSQL")) {
        // Builds the statement when Imprime has not stored one yet. An invalid journal criterion
        // gives an empty string here, without its reason, and is tried again on the next call.
        if (m_requete.isEmpty()) m_requete = RequeteEditionSimple(m_criteres).value_or(QString());
        return vb::Variant(m_requete);
    }
    return {};
}

bool EditionSimple::Imprime(int parametrage, const QString& sortie)
{
    QString erreur;
    const std::optional<QString> sql = RequeteEditionSimple(m_criteres, &erreur);
    if (!sql) {
        core::MsgBoite(erreur, QStringLiteral("Edition des saisies à valider"));
        return false;
    }
    m_requete = *sql;
    core::AfficheStatut(QStringLiteral("Préparation édition en cours..."));
    bool vide = true;
    try {
        // Opened just to read Eof; the engine gets the statement, not this recordset.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(m_requete, dao::dbOpenSnapshot);
        vide = rs.Eof();
        rs.Close();
    } catch (const vb::Erreur&) {
        // The preparation text would stay in the status bar if the exception went on without this.
        core::AfficheStatut(QString());
        throw;
    }
    if (vide) {
        core::AfficheStatut(QString());
        core::MsgBoite(QStringLiteral("!#Aucune donnée correspondant aux@critères sélectionnés n'a été trouvée."),
            QStringLiteral("Edition des saisies à valider"));
        return false;
    }
    print::TravailImpression travail;
    travail.TypeEdition = CodeEditionSimple(m_criteres.typeEdition);
    travail.Titre = TitreEditionSimple(m_criteres.typeEdition);
    // The engine loads the model of the set named in NumEdition.
    travail.NumEdition = parametrage;
    travail.Parametrage = parametrage;
    travail.ModeSortie = sortie;
    travail.Proprietaire = this;
    // An open bound is passed as an empty text instead of a formatted date. The statement travels
    // both as variables and through Proprietaire, from the same m_requete.
    travail.Variables = { { QStringLiteral("Date Edition"), vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")) },
        { QStringLiteral("Date Debut"), core::EstVide(m_criteres.du) ? QString() : vb::Format(m_criteres.du, QStringLiteral("dd/mm/yy")) },
        { QStringLiteral("Date Fin"), core::EstVide(m_criteres.au) ? QString() : vb::Format(m_criteres.au, QStringLiteral("dd/mm/yy")) },
        { QStringLiteral("INITSQL"), m_requete }, { QStringLiteral("MYSQL"), m_requete } };
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    core::AfficheStatut(QString());
    return imprime;
}

} // namespace deferred
