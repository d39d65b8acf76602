/*
 * Accepts or refuses a new preference value and carries out what the change entails.
 * AppliquePreferences sends a code to its rule: a check by an object of the automation server, a
 * check on the text or on the company's data, or an update of the tables that depend on the
 * preference. A true result means that the effects, if the code has any, are already applied, so
 * the call cannot serve as a dry run. The check of settlement codes is supplied from outside and
 * kept with the process.
 */
#include "session/changementpreferences.h"
#include "core/processus.h"

#include "company/clespreferences.h"
#include "company/liencomptable.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/automation/automation.h"
#include "platform/vb/erreur.h"

namespace session {

namespace {

    const QString kExtensionBibliotheque = QStringLiteral("Fae");

    bool parmi(const QString& code, std::initializer_list<const char*> codes)
    {
        for (const char* c : codes)
            if (code.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // The record object of the automation server checks the code and says why it refuses. An
    // object the server cannot give leaves the value unchecked.
    bool verifieParObjet(const QString& type, const QString& code, QList<vb::Variant> arguments)
    {
        const automation::Objet o = company::ObjetServeurOLE(type);
        if (o.IsNothing()) return true;
        // The code goes first because the callers pass only the arguments that follow it: none for
        // an account, two blanks and the type for a journal.
        arguments.prepend(vb::Variant(code));
        try {
            return vb::CBool(o.appelle(QStringLiteral("InitIdSaisi"), arguments));
        } catch (const vb::Erreur& e) {
            core::MsgBoite(QStringLiteral("!#") + e.description(), QStringLiteral("Préférences"));
            return false;
        }
    }

    bool journal(const QString& valeur, const QString& type)
    {
        // A journal preference may be left blank, so an empty code is accepted without asking the
        // server.
        if (valeur.isEmpty()) return true;
        return verifieParObjet(QStringLiteral("CLSJOURNAL"), valeur, { vb::Variant(), vb::Variant(), vb::Variant(type) });
    }

    bool bibliotheque(const QString& chemin)
    {
        // Only the text after the last dot counts: C:\Temp\a.b.fae passes, as case is ignored, and
        // a path without a dot gives an empty extension and is refused.
        const qsizetype point = chemin.lastIndexOf(u'.');
        const QString extension = point >= 0 ? chemin.mid(point + 1) : QString();
        if (extension.compare(kExtensionBibliotheque, Qt::CaseInsensitive) != 0) {
            core::MsgBoite(QStringLiteral("!#L'extension du fichier doit être ") + kExtensionBibliotheque
                    + QStringLiteral(".@@(Exemple : C:\\Temp\\SauvEdt.") + kExtensionBibliotheque + u')',
                QStringLiteral("Erreur Saisie"));
            return false;
        }
        core::EcritIniAux(QStringLiteral("SvgEdition"), QStringLiteral("CheminSvgDefaut"), chemin);
        return true;
    }

    bool plusieursDevises(const QString& ancienne, const QString& nouvelle)
    {
        // Only the change from O to N can be refused. Rows of DeviseE with code E or F do not
        // stand in its way.
        if (ancienne == QLatin1String("O") && nouvelle == QLatin1String("N")) {
            const vb::Variant autres = core::ValeurRequete(
                QStringLiteral("SELECT Count(*) FROM DeviseE WHERE Code <> 'E' AND Code <> 'F'"));
            if (core::ValNum(autres) > 0) {
                core::MsgBoite(QStringLiteral("!#Des devises autres que le Franc ont été saisies.@Veuillez les supprimer "
                                              "avant de modifier la préférence."),
                    QStringLiteral("Gestion Multi-devise"));
                return false;
            }
        }
        // The open company's flag follows at once, and a value other than O turns it off.
        core::dossier().MultiDevise = nouvelle == QLatin1String("O");
        return true;
    }

    void racinesCollectifs(const QString& valeur)
    {
        QString racines;
        // The roots are a Jet expression, not plain text: the engine evaluates chr(13) & chr(10),
        // so value 1 stores 401 and 411 on two lines. A value other than 1 or 2 leaves the table
        // alone.
        if (valeur == QLatin1String("1"))
            racines = QStringLiteral("'401' & chr(13) & chr(10) & '411'");
        else if (valeur == QLatin1String("2"))
            racines = QStringLiteral("'40' & chr(13) & chr(10) & '41'");
        else
            return;
        core::base().DbDossier.Execute(
            QStringLiteral("UPDATE Collectifs SET Nom = 'Collectif', Racines = ") + racines, dao::dbFailOnError);
    }

    void ribsDesTiers()
    {
        // The NOT IN test skips accounts already present in PlanRib, so a second run does not copy
        // their details again. The copied ones are marked principal with -1, the Jet value for
        // true.
        core::base().DbDossier.Execute(
            QStringLiteral("INSERT INTO PlanRib SELECT Compte, Domi, Banque, Guichet, CompteBqe, Rib, -1 As Principal "
                           "FROM PlanTiers WHERE PlanTiers.Compte NOT IN (SELECT Compte FROM PlanRib) AND CompteBqe <> '' "
                           "AND Guichet <> ''"),
            dao::dbFailOnError);
    }

} // namespace

namespace {

    // The check of a settlement code the accounts register.
    struct ControleReglement
    {
        std::function<bool(const QString&)> controle;
    };
    std::function<bool(const QString&)>& controleReglement()
    {
        // The reference gives installeControleReglement the place to write and AppliquePreferences
        // the same place to read.
        return core::processus().crochet<ControleReglement>().controle;
    }

} // namespace

void installeControleReglement(std::function<bool(const QString& code)> controle)
{
    controleReglement() = std::move(controle);
}

bool AppliquePreferences(const QString& code, const QString& ancienne, const QString& nouvelle,
    const std::function<void(bool)>& horloge)
{
    // The literals below are in capitals, so the case in which the caller writes the code does not
    // matter.
    const QString c = code.toUpper();
    if (parmi(c, { "PAC", "PVE" })) {
        QString racines = nouvelle;
        return core::ControleRacines(racines);
    }
    if (c == QLatin1String("EDIT07")) return bibliotheque(nouvelle);
    if (c == QLatin1String("AFF01")) {
        // The callback may be empty; the change is accepted without it.
        if (horloge) horloge(nouvelle == QLatin1String("O"));
        return true;
    }
    if (c == QLatin1String("E10")) return plusieursDevises(ancienne, nouvelle);
    if (parmi(c, { "E25", "E27" })) return journal(nouvelle, QStringLiteral("T"));
    if (c == QLatin1String("CLOTBJOU")) return journal(nouvelle, QStringLiteral("D"));
    if (parmi(c, { "J10", "J11", "L12", "L11", "CLOTBBEN", "CLOTBPER" }))
        return verifieParObjet(QStringLiteral("CLSCOMPTE"), nouvelle, {});
    if (c == company::prefs::PosteAnalytiqueDefaut)
        return verifieParObjet(QStringLiteral("POSTEANA"), nouvelle, {});
    // The order matters: a blank value passes first, then a check that is not installed lets the
    // value pass, and only then is the function called, since calling an empty std::function
    // throws.
    if (parmi(c, { "P13", "P14" }))
        return nouvelle.trimmed().isEmpty() || !controleReglement() || controleReglement()(nouvelle.trimmed());
    if (parmi(c, { "P11", "P21" })) {
        racinesCollectifs(nouvelle);
        return true;
    }
    if (c == QLatin1String("P20")) {
        ribsDesTiers();
        return true;
    }
    return true;
}

} // namespace session
