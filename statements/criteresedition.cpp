/*
 * Checks a criteria window's input, then builds and launches its edition, leaving the particulars
 * to virtual methods. Valide runs ControleCriteres and then LanceEdition, which creates the query,
 * tests it for rows and hands the print engine a job that names this object as owner. During the
 * job the engine comes back through FROMQORIMPR and the script through Proprietaire. The query
 * kept in m_requete links the two halves: it is stored before the job starts and answered to the
 * script from there.
 */
#include "statements/criteresedition.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "print/affichage.h"
#include "print/impression.h"
#include "print/valeurs.h"

namespace statements {

QString CleCriteres(const QString& caption, bool modeArchivage, const QString& critereSpec)
{
    if (modeArchivage) return editions::NePasRestaurer;
    return critereSpec.isEmpty() ? caption : caption + critereSpec;
}

QString NomParametrage(const QString& entree)
{
    const QString t = entree.trimmed();
    // "Plan v1.2" has a point but letters before it, so it comes back whole. After a real number
    // one blank at most is removed, and any further blank stays part of the name.
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0) return t;
    // The number before the point is digits only; any other text is a name as it stands.
    for (qsizetype i = 0; i < point; ++i)
        if (!t.at(i).isDigit()) return t;
    QString nom = t.mid(point + 1);
    if (nom.startsWith(QLatin1Char(' '))) nom.remove(0, 1);
    return nom;
}

int IndexParametrage(const QList<session::ElementParametrage>& liste, const QString& nom)
{
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (NomParametrage(liste.at(i).texte) == nom) return int(i);
    return -1;
}

int LongueurElement(const QString& codeListe)
{
    const QString c = codeListe.trimmed().toUpper();
    if (c == QLatin1String("LJOURN")) return 5;
    if (c == QLatin1String("LPC")) return 9;
    if (c == QLatin1String("LDEVISEENT") || c == QLatin1String("LPOSTANA")) return 8;
    if (c == QLatin1String("LFAMANA")) return 20;
    return 255;
}

void EditionCriteres::PrepareParamEdition(
    editions::FenetreCriteres* fenetre, bool boutonFiltre, const QString& table, int rangDateEdition)
{
    m_param.FormParent = fenetre;
    m_param.BtFiltre = boutonFiltre;
    // Until a filter window is attached again, FiltreSupplementaire answers an empty condition.
    m_param.FrmFiltre = nullptr;
    m_param.TableEdition = table;
    m_param.ClassementInvisible = true;
    // Reads ModeArchivage and CritereSpec as they stand now, so the caller must have set both
    // before this call.
    m_param.CleCriteres = CleCriteres(TitreCriteres(), ModeArchivage, CritereSpec);
    m_param.NomCriteres.clear();
    m_param.RangDateEdition = QString::number(rangDateEdition);
    editions::EnregistreParamEdition(m_param);
}

QString EditionCriteres::FiltreSupplementaire() const
{
    if (!m_param.FrmFiltre || !m_param.FrmFiltre->IsDataInFiltre()) return {};
    return m_param.FrmFiltre->sqlwhere().trimmed();
}

void EditionCriteres::RefuseCritere(const QString& message, int coche)
{
    MessageValidation = message;
    core::MsgBoite(message, TitreValidation, QStringLiteral("Ok"), AideCriteres());
    FocusApresRefus(coche);
}

bool EditionCriteres::ControleCriteres()
{
    MessageValidation.clear();
    // Runs before the first check, so the dates or flags it corrects are those the checks and the
    // query then read.
    AvantControle();
    // No value means the window has no state boxes and the check is skipped; otherwise one ticked
    // box of the three is enough.
    if (const std::optional<EtatsEcritures> e = Etats()) {
        if (!e->validees && !e->brouillard && !e->simulation) {
            RefuseCritere(MessageEtatsEcritures, 0);
            return false;
        }
    }
    if (!ControleGroupes()) return false;
    return ControleParametrage();
}

bool EditionCriteres::ControleParametrage()
{
    // The argument has three states: false tells the check that the list does not hold sets of
    // this edition, no value leaves the question open.
    const std::optional<bool> aVerifier = ParametrageDeLEdition() ? std::nullopt : std::optional<bool>(false);
    if (!session::VerifParametrageEdition(CodeEdition(), Parametrages(), ParametrageSelectionne(), aVerifier)) {
        MessageValidation = core::messages().DernierMessage;
        FocusApresRefusParametrage();
        return false;
    }
    return true;
}

bool EditionCriteres::Valide()
{
    if (!ControleCriteres()) return false;
    return LanceEdition(SortieChoisie());
}

bool EditionCriteres::RequeteVide(const QString& sql)
{
    // An empty query counts as no data and is never opened; RequeteTotaux, for one, returns an
    // empty text when its months cannot be read.
    if (sql.isEmpty()) return true;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    const bool vide = rs.Eof();
    rs.Close();
    return vide;
}

bool EditionCriteres::LanceEdition(const QString& sortie)
{
    // A run asked from outside (the preview, the archive) also needs its set: never a job on none.
    if (!ControleParametrage()) return false;
    core::AfficheStatut(StatutRequete());
    bool vide = true;
    try {
        m_requete = CreeRequete();
        vide = RequeteVide(m_requete);
    } catch (const vb::Erreur&) {
        // Clears the "in preparation" status before passing the error on, or the text would stay
        // displayed after the failure.
        core::AfficheStatut(QString());
        throw;
    }
    if (vide) {
        core::AfficheStatut(QString());
        core::MsgBoite(MessageAucuneDonnee, TitreCriteres());
        return false;
    }
    // Placed after the empty-result exit, so accumulators are reset only when a job really
    // follows.
    DebutEdition();
    const QList<session::ElementParametrage> liste = Parametrages();
    const int choisi = ParametrageSelectionne();
    // An index outside the list, such as -1 for no selection, gives set number 0.
    const int numero = choisi >= 0 && choisi < liste.size() ? liste.at(choisi).numero : 0;
    print::TravailImpression travail;
    travail.TypeEdition = CodeEdition();
    travail.NumEdition = numero;
    travail.Parametrage = numero;
    travail.ModeSortie = sortie.trimmed().toUpper();
    travail.Titre = TitreEdition();
    // The engine calls back on this object, which must therefore outlive the ImprimeEdition call.
    travail.Proprietaire = this;
    travail.FichierPDF = FichierPDF;
    travail.Variables = { { QStringLiteral("Date Edition"), DateEdition() } };
    travail.Variables << VariablesEdition();
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    core::AfficheStatut(QString());
    FinEdition(imprime, travail.ModeSortie);
    return imprime;
}

vb::Variant EditionCriteres::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    case CodeLanceEdition:
        // Without an argument the run uses the output chosen in the window; a caller that prints
        // unattended passes its own.
        return vb::Variant(LanceEdition(args.isEmpty() ? SortieChoisie() : vb::CStr(args.first())));
    case CodeValeurRubrique:
        return ValeurRubrique(args);
    case CodeFormatAuto:
        // value() answers an empty Variant for a missing argument, so a short list ends as empty
        // texts, for which the base FormatAuto returns Empty.
        return FormatAuto(
            args.value(0).isEmpty() || args.value(0).isNull() ? QString() : vb::CStr(args.value(0)),
            args.value(1).isEmpty() || args.value(1).isNull() ? QString() : vb::CStr(args.value(1)));
    case CodeAvantRubrique:
    case CodeValeurCalculee:
        return AvantRubrique(code, args);
    default:
        return {};
    }
}

vb::Variant EditionCriteres::AvantRubrique(int code, QList<vb::Variant>& args)
{
    (void)code;
    return print::MontantConverti(args.isEmpty() ? vb::Variant() : args.last());
}

vb::Variant EditionCriteres::FormatAuto(const QString& table, const QString& champ)
{
    if (table.trimmed().isEmpty() || champ.trimmed().isEmpty()) return {};
    dao::Database& db = core::base().DbDossier;
    // The closed-database test comes first, as the table list is read from that database.
    if (db.isNothing() || !db.tableDefs().contains(table.trimmed())) return {};
    const dao::Fields champs = db.tableDefs()(table.trimmed()).fields();
    if (!champs.contains(champ.trimmed())) return {};
    return vb::Variant(print::FormatChamp(champs(champ.trimmed())));
}

vb::Variant EditionCriteres::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    // Upper-casing here lets overrides compare with plain capitals. The window's own answer has
    // priority; m_requete serves only when it left the two query verbs Empty.
    const QString v = verbe.trimmed().toUpper();
    vb::Variant reponse = Verbe(v, args);
    if (reponse.isEmpty() && (v == QLatin1String("INITSQL") || v == QLatin1String("MYSQL"))) return vb::Variant(m_requete);
    return reponse;
}

} // namespace statements
