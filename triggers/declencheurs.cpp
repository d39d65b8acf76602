// The trigger engine (declencheurs.h).

#include "triggers/declencheurs.h"

#include "core/ecran.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichieratomique.h"
#include "session/ressource.h"
#include "triggers/hote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace declencheurs {

namespace {

    const QString kManifeste = QStringLiteral("declencheurs.xml");
    const QString kFichierVariables = QStringLiteral("dclvars.dat");
    const QChar kCR = QChar(13);

    // The console, as the logic asks the windows for it.
    class DemandeConsole : public core::LogiqueFenetre
    {
    public:
        QString nomFenetre() const override { return QStringLiteral("FrmDclConsole"); }
    };

    // Finds the line number in the text of a loading error: "ligne 12" gives 12, and a message
    // without one gives 0.
    int ligneDuMessage(const QString& message)
    {
        static const QRegularExpression ligne(QStringLiteral("ligne (\\d+)"));
        const QRegularExpressionMatch m = ligne.match(message);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    // The name is lowered before the test, so "DCL_A.XML" passes as well as "dcl_a.xml".
    bool estFichierDeclencheur(const QString& chemin)
    {
        const QString nom = QFileInfo(chemin).fileName().toLower();
        return nom.startsWith(QLatin1String("dcl_")) && nom.endsWith(QLatin1String(".xml"));
    }

    void leve(const QString& texte)
    {
        CollecteErreur(ErrDeclencheur, texte);
    }

} // namespace

EtatDeclencheurs& etatDeclencheurs()
{
    return core::processus().etat<EtatDeclencheurs>();
}

const ErreurDeclencheur& ErreurCourante()
{
    return etatDeclencheurs().Erreur;
}

void EffaceErreur()
{
    etatDeclencheurs().Erreur = {};
}

// A number of 0 is replaced by ErrDeclencheur. Keeping the first error means that a failure which
// follows from it does not hide the cause.
void CollecteErreur(int numero, const QString& description)
{
    ErreurDeclencheur& e = etatDeclencheurs().Erreur;
    if (!e.presente()) e = { numero == 0 ? ErrDeclencheur : numero, description };
}

// ---------------------------------------------------------------- start-up evaluation

void ChargeDeclencheurs()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    e.Actions = QStringList();
    e.Libelles = QStringList();
    e.VariablesModifiees = false;
    e.NbOuvertures += 1;
    // The extraction is done at the first opening only; later openings evaluate the files already
    // in the folder.
    if (e.NbOuvertures == 1) ExtraitFichiersDeclencheurs();
    // Every trigger file of the folder, whatever the extraction gave: the folder is this
    // process's own (made private by the package), and the scripts keep to the host's limits.
    QStringList fichiers;
    const QString dossier = win::cheminLinux(DossierDeclencheurs());
    if (!dossier.isEmpty()) {
        const QDir d(dossier);
        for (const QString& nom :
            d.entryList({ QStringLiteral("dcl_*.xml") }, QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (estFichierDeclencheur(nom)) fichiers.append(d.filePath(nom));
    }
    EvalueDeclencheurs(fichiers);
}

// Each file goes through the same cycle: error cleared, file read, condition tested, first action
// run, lists emptied. Errors are wiped at the next turn, so one faulty trigger does not stop those
// after it. The lists, the store and the engine live only for the length of this call.
void EvalueDeclencheurs(const QStringList& fichiers)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Actions) e.Actions = QStringList();
    if (!e.Libelles) e.Libelles = QStringList();
    ChargeVariablesPersistantes();
    for (const QString& chemin : fichiers) {
        EffaceErreur();
        if (!QFileInfo(chemin).isFile()) continue;
        // The result is not looked at: a document that cannot be read leaves Condition empty, and
        // TesteCondition then answers false.
        ChargeDeclencheur(chemin);
        if (TesteCondition()) {
            // Reset again here, so the action does not run on the engine as the condition left it.
            PrepareMoteurScript();
            DeclencheEvenement(QStringLiteral("1"));
        }
        // AjouteAction appends, so without this "1" would still mean the first action of an
        // earlier file.
        ViderActions();
    }
    EffaceErreur();
    LibereScript();
    // Written once for all the files, and before the reset of Variables, because the writing takes
    // its content from that store.
    if (e.VariablesModifiees) EcritVariablesPersistantes();
    e.Variables.reset();
    e.Actions.reset();
    e.Libelles.reset();
    e.EcritureRefusee = false;
}

void ExtraitFichiersDeclencheurs()
{
    // A package without triggers holds no manifest: nothing to say.
    if (!session::FichierRessourcePresent(kManifeste)) return;
    const QString dossier = win::cheminLinux(DossierDeclencheurs());
    // An empty folder or an extraction count of 0 ends the work here, since there is then no
    // manifest to read.
    if (dossier.isEmpty() || session::ExtraitFichierRessource(kManifeste, QString()) == 0) return;
    const std::optional<qorxml::Document> manifeste = ChargeDocumentXML(QDir(dossier).filePath(kManifeste));
    // A manifest that cannot be read must not leave its error behind as if a trigger had caused
    // it.
    EffaceErreur();
    if (!manifeste) return;
    for (const qorxml::Element& r : manifeste->SelectNodes(QStringLiteral("//Resource"))) {
        const QString nom = r.GetAttribute(QStringLiteral("name"));
        // The results are not looked at: one file that fails does not keep the others from being
        // extracted.
        if (!nom.isEmpty()) session::ExtraitFichierRessource(nom, QString());
    }
}

// ---------------------------------------------------------------- one trigger

bool ChargeDeclencheur(const QString& chemin)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    // Cleared before the reading, so a file that fails does not keep the condition or the id of
    // the trigger before it.
    e.Condition.clear();
    e.IdCourant.clear();
    e.FichierCourant = chemin;
    EffaceErreur();
    // In the console nobody empties the lists between two files, so they are made anew here. The
    // store is created only once and then kept from one file to the next.
    if (e.ModeConsole) {
        if (!e.Variables) e.Variables = MagasinVariables {};
        e.Actions = QStringList();
        e.Libelles = QStringList();
    }
    if (const std::optional<qorxml::Document> doc = ChargeDocumentXML(chemin)) {
        const qorxml::Element racine = doc->Root();
        e.IdCourant = racine.GetAttribute(QStringLiteral("id"));
        const qorxml::Element condition = racine.FirstChild(QStringLiteral("Condition"));
        if (!condition.IsNothing()) e.Condition = condition.Text();
        const QList<qorxml::Element> actions = racine.Children(QStringLiteral("Action"));
        for (const qorxml::Element& a : actions)
            AjouteAction(a.Text(), a.GetAttribute(QStringLiteral("label")));
        // One empty entry is added, and the test on the first action below reports it as a missing
        // action.
        if (actions.isEmpty()) AjouteAction({}, {});
    }
    // After a failed load the two tests below also raise errors, but CollecteErreur keeps the
    // first, so the loading error is the one shown.
    if (e.IdCourant.isEmpty()) leve(QStringLiteral("Le déclencheur ne posséde pas d'identifiant"));
    if (!e.Actions || e.Actions->isEmpty() || e.Actions->first().isEmpty())
        leve(QStringLiteral("Le déclencheur ne posséde pas d'action"));
    return !e.Erreur.presente();
}

// The condition is a script, not an expression: it runs as statements and must leave its answer in
// ResultatCondition, which is then read by evaluating that name. False with an error collected
// means that the test failed; false without one means that the condition does not hold.
bool TesteCondition()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    EffaceErreur();
    if (e.Condition.isEmpty()) {
        leve(QStringLiteral("Le déclencheur ne contient aucune condition"));
        return false;
    }
    PrepareMoteurScript();
    if (!ExecuteScript(e.Condition)) return false;
    const vbscript::Valeur r = EvalueExpression(QStringLiteral("ResultatCondition"));
    // Must come before the test for Empty, because a failed evaluation also gives Empty.
    if (e.Erreur.presente()) return false;
    if (r.estObjet || r.tableau) return false;
    const vb::Variant& v = r.v;
    if (v.kind() == vb::Kind::Boolean) return vb::CBool(v);
    if (v.isNull() || v.isEmpty()) {
        leve(QStringLiteral("Le résultat de la condition doit être stockée dans la variable ResultatCondition"));
        return false;
    }
    // Numbers and numeric text are rounded to a whole number and compared with 0: "2" is true, 0.4
    // is false. Other text is true unless it is empty, FALSE or FAUX in any case, so "oui" is
    // true. A value too large for CInt, such as 40000, raises an error and counts as false.
    try {
        if (v.isNumber() || (v.isString() && vb::IsNumeric(v))) return vb::CInt(v) != 0;
        const QString t = vb::CStr(v).toUpper();
        return !(t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("0") || t == QLatin1String("FAUX"));
    } catch (const vb::Erreur&) {
        return false;
    }
}

// A numeric reference is a position first: with three actions "2" gives the second, and "4" gives
// an empty text without being tried as a label. A label made of digits is reached only when the
// number overflows CInt, as 40000 does. An empty result stands for no action.
QString TrouveAction(const vb::Variant& reference)
{
    const EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Actions) return {};
    try {
        if (vb::IsNumeric(reference)) {
            const int position = vb::CInt(reference);
            return position >= 1 && position <= e.Actions->size() ? e.Actions->at(position - 1) : QString();
        }
    } catch (const vb::Erreur&) {
        // not a 16-bit whole number: compared as a label
    }
    const QString libelle = reference.isNull() || reference.isEmpty() ? QString() : vb::CStr(reference);
    // Actions and Libelles are created, emptied and dropped together, so testing Actions above
    // covers both. The first matching label wins, and an empty reference compared here finds the
    // first action whose label is empty.
    for (qsizetype i = 0; i < e.Libelles->size() && i < e.Actions->size(); ++i)
        if (e.Libelles->at(i) == libelle) return e.Actions->at(i);
    return {};
}

void DeclencheEvenement(const QString& reference)
{
    EffaceErreur();
    const QString action = TrouveAction(vb::Variant(reference));
    // An unknown reference is not an error: nothing runs and nothing is collected.
    if (action.isEmpty()) return;
    EtatDeclencheurs& e = etatDeclencheurs();
    // An engine already present is used without a reset, so the action finds what earlier scripts
    // left in it.
    if (!e.Hote) PrepareMoteurScript();
    // The host may be released by a nested run; the scope is popped on the one it was pushed on.
    const std::shared_ptr<DclClsScriptHost> hote = e.Hote;
    hote->Ctx().Push();
    // A failing script is reported through the result and the collected error, so Pop is still
    // reached and the scopes stay balanced.
    ExecuteScript(action);
    hote->Ctx().Pop();
}

// ---------------------------------------------------------------- the engine

void PrepareMoteurScript()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Script) {
        e.Script = std::make_shared<vbscript::MoteurScript>();
        e.Hote = std::make_shared<DclClsScriptHost>();
    }
    e.Script->Reset();
    e.Script->AddObject(QStringLiteral("TheGlobalObject"), e.Hote, true);
}

// Drops the state's own references only. ExecuteScript, EvalueExpression and DeclencheEvenement
// hold theirs while they run, so a script can lead here without destroying the engine under
// itself.
void LibereScript()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    e.Script.reset();
    e.Hote.reset();
}

// Creates the engine if needed but does not reset it, so successive scripts share their
// definitions. A failure is turned into one message: the line number, then on a new line the
// description, with the source in brackets when there is one.
bool ExecuteScript(const QString& texte)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Script) PrepareMoteurScript();
    // Kept alive while it runs: a script may end the console, which releases the engine.
    const std::shared_ptr<vbscript::MoteurScript> moteur = e.Script;
    moteur->Erreur().Clear();
    if (moteur->ExecuteStatement(texte)) return true;
    const vbscript::ErreurScript& err = moteur->Erreur();
    QString message = QStringLiteral("Erreur VBScript , Ligne %1 : ").arg(err.Line) + kCR + err.Description;
    if (!err.Source.isEmpty()) message += QStringLiteral(" (") + err.Source + QStringLiteral(") ");
    leve(message);
    return false;
}

vbscript::Valeur EvalueExpression(const QString& texte)
{
    // No engine is created here, unlike in ExecuteScript: a new one would know none of the names
    // that earlier scripts defined.
    const std::shared_ptr<vbscript::MoteurScript> moteur = etatDeclencheurs().Script;
    if (!moteur) return {};
    moteur->Erreur().Clear();
    vbscript::Valeur resultat;
    if (!moteur->Eval(texte, resultat)) {
        leve(QStringLiteral("Erreur d'évaluation VBScript : ") + kCR + moteur->Erreur().Description);
        return {};
    }
    return resultat;
}

// Turns each failure into a collected error and an empty result, so callers need no try block for
// a document that cannot be loaded.
std::optional<qorxml::Document> ChargeDocumentXML(const QString& chemin)
{
    const auto echec = [](int ligne, const QString& raison) {
        leve(QStringLiteral("Erreur de chargement document XML (fichier ligne %1) ").arg(ligne) + kCR + raison);
        return std::nullopt;
    };
    // The size is checked before the parser reads anything; a file of exactly TailleMaxDocument
    // bytes is still accepted. A missing file has size 0 here and goes on to Load.
    const QFileInfo info(chemin);
    if (info.size() > TailleMaxDocument)
        return echec(0, QStringLiteral("Le fichier %1 dépasse %2 octets.").arg(chemin).arg(TailleMaxDocument));
    qorxml::Document document;
    try {
        document.Load(chemin);
    } catch (const vb::Erreur& erreur) {
        return echec(ligneDuMessage(erreur.description()), erreur.description());
    }
    if (document.Root().IsNothing()) return echec(0, QStringLiteral("Le document n'a pas d'élément racine."));
    return document;
}

// Both lists grow together, so a label has the same index as its action. Returns the 1-based
// position of the new action, the one TrouveAction accepts, or 0 when no lists are open.
int AjouteAction(const QString& script, const QString& libelle)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Actions || !e.Libelles) return 0;
    e.Actions->append(script);
    e.Libelles->append(libelle);
    return static_cast<int>(e.Actions->size());
}

void ViderActions()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (e.Actions) e.Actions->clear();
    if (e.Libelles) e.Libelles->clear();
}

// The action is appended, so it is action "1" only if the lists were empty before the call.
void DefinitDeclencheur(const QString& id, const QString& condition, const QString& action)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    e.IdCourant = id;
    e.Condition = condition;
    if (!e.Actions) e.Actions = QStringList();
    if (!e.Libelles) e.Libelles = QStringList();
    AjouteAction(action, {});
}

QString DossierDeclencheurs()
{
    QString d = session::DossierTravailRessource();
    // An empty folder stays empty instead of becoming "\", because the callers test for empty.
    if (!d.isEmpty() && !d.endsWith(u'\\')) d += u'\\';
    return d;
}

QString FichierDeclencheur()
{
    return etatDeclencheurs().FichierCourant;
}

QString IdDeclencheur()
{
    return etatDeclencheurs().IdCourant;
}

std::shared_ptr<DclClsScriptHost> HoteScript()
{
    return etatDeclencheurs().Hote;
}

int NombreOuvertures()
{
    // Before the first start-up evaluation the counter is 0, and the answer is then 1.
    const int n = etatDeclencheurs().NbOuvertures;
    return n == 0 ? 1 : n;
}

// Variables changed in the console never reach dclvars.dat: EcritVariablesPersistantes does
// nothing in this mode, and leaving it drops the store and clears the modified flag.
void DefinitConsole(bool ouverte)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (ouverte) {
        PrepareMoteurScript();
        e.ModeConsole = true;
        return;
    }
    e.Actions.reset();
    e.Libelles.reset();
    e.Variables.reset();
    LibereScript();
    e.ModeConsole = false;
    e.VariablesModifiees = false;
}

void OuvreConsoleDeclencheurs()
{
    if (!core::programme().ModeDebug) return;
    DefinitConsole(true);
    // Its name must match the one under which enregistreFenetres registers the window.
    DemandeConsole demande;
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    DefinitConsole(false);
}

// ---------------------------------------------------------------- persistent variables

QString FichierVariables()
{
    return win::cheminLinux(core::programme().RepDonnees + kFichierVariables);
}

// Starts from an empty store, so a missing file still leaves one that can be written to. In
// console mode nothing is read, because the store then holds what the console put there.
void ChargeVariablesPersistantes()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (e.ModeConsole) return;
    e.Variables = MagasinVariables {};
    e.EcritureRefusee = false;
    const QString chemin = FichierVariables();
    if (!QFileInfo::exists(chemin)) return; // created by the first write
    QFile f(chemin);
    LectureVariables lecture;
    if (!f.open(QIODevice::ReadOnly)) {
        lecture.complete = false;
        lecture.probleme = f.errorString();
    } else {
        // One byte more than the limit is asked for, so a file that is too large arrives longer
        // than the limit and can be told from one that just fits.
        lecture = LitVariables(f.read(TailleMaxFichierVariables + 1));
    }
    // What could be read is kept even when the reading is incomplete, so the triggers still see
    // those variables.
    e.Variables = std::move(lecture.magasin);
    if (!lecture.complete) {
        // What was not read would be lost by writing the store back: the file stays as it is.
        e.EcritureRefusee = true;
        core::EcritJournal(QStringLiteral("Déclencheurs : %1 n'a pas pu être lu en entier (%2) ; il ne sera pas modifié.")
                               .arg(kFichierVariables, lecture.probleme));
    }
}

void EcritVariablesPersistantes()
{
    const EtatDeclencheurs& e = etatDeclencheurs();
    if (e.ModeConsole || !e.Variables || e.EcritureRefusee) return;
    const QByteArray octets = EcritVariables(*e.Variables);
    // The callback ignores its arguments and hands over the whole store, so nothing is merged with
    // earlier content.
    win::metAJourFichier(FichierVariables(), [&](const QByteArray&, bool) { return std::optional<QByteArray>(octets); });
}

// The pointer leads into the store: do not keep it after the store is replaced or a group is
// added. It is null without a store or without a group for this id.
ListeVariables* VariablesDeclencheur(const QString& id)
{
    EtatDeclencheurs& e = etatDeclencheurs();
    return e.Variables ? e.Variables->variables(id) : nullptr;
}

// A number is a 1-based position and anything else a name, so the text "2" looks for a variable
// named 2, whereas TrouveAction would take it as a position. Gives Empty when there is no such
// variable.
vb::Variant LitVariablePersistante(const vb::Variant& reference)
{
    const ListeVariables* liste = VariablesDeclencheur(etatDeclencheurs().IdCourant);
    if (!liste) return {};
    if (reference.isNumber()) {
        const qint64 n = vb::CLng(reference);
        return n >= 1 && n <= liste->size() ? liste->at(n - 1).second : vb::Variant();
    }
    const int position = PositionVariable(*liste, vb::CStr(reference));
    return position > 0 ? liste->at(position - 1).second : vb::Variant();
}

// Empty is never stored: writing it removes the variable, or does nothing if the variable is
// absent. Other values replace the old one in place or go to the end of the list.
void EcritVariablePersistante(const QString& nom, const vb::Variant& valeur)
{
    if (nom.isEmpty()) return;
    EtatDeclencheurs& e = etatDeclencheurs();
    if (!e.Variables) e.Variables = MagasinVariables {};
    ListeVariables* liste = e.Variables->variables(e.IdCourant);
    if (!liste) {
        e.Variables->groupes.append({ e.IdCourant, {} });
        // Taken after the append, which may move the groups in memory.
        liste = &e.Variables->groupes.last().variables;
    }
    const int position = PositionVariable(*liste, nom);
    if (position < 0) {
        if (valeur.isEmpty()) return;
        liste->append({ nom, valeur });
    } else if (valeur.isEmpty()) {
        liste->removeAt(position - 1);
    } else {
        (*liste)[position - 1].second = valeur;
    }
    // Without this flag the start-up evaluation would drop the store without writing it.
    e.VariablesModifiees = true;
}

bool ExisteVariablePersistante(const QString& nom)
{
    // Since writing Empty removes a variable, reading Empty back means that it is absent.
    return !LitVariablePersistante(vb::Variant(nom)).isEmpty();
}

// Clears the variables of the current trigger only; the groups of other ids keep theirs. The flag
// is set even when there was nothing to clear.
void ViderVariablesPersistantes()
{
    EtatDeclencheurs& e = etatDeclencheurs();
    if (ListeVariables* liste = VariablesDeclencheur(e.IdCourant)) liste->clear();
    e.VariablesModifiees = true;
}

int NombreVariablesPersistantes()
{
    const ListeVariables* liste = VariablesDeclencheur(etatDeclencheurs().IdCourant);
    return liste ? static_cast<int>(liste->size()) : 0;
}

QString NomVariablePersistante(int position)
{
    const ListeVariables* liste = VariablesDeclencheur(etatDeclencheurs().IdCourant);
    return liste && position >= 1 && position <= liste->size() ? liste->at(position - 1).first : QString();
}

void installe()
{
    core::installeChargeurDeclencheurs([] { ChargeDeclencheurs(); });
}

} // namespace declencheurs
