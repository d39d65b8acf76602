#pragma once
// The trigger engine: the triggers of the resource package evaluated once after a company opens
// (each trigger file's condition, then its first action when the condition holds), the actions of
// the current trigger run on demand, the persistent variables, and the console's mode.
//
// The manifest "declencheurs.xml" names the files extracted into the trigger folder, the package's
// private working folder; every "dcl_*.xml" file of that folder is evaluated, in the order of their
// names, even when an extraction failed. Errors are collected (`ErreurCourante`), not thrown:
// the console shows them, the start-up evaluation ignores them.

#include "platform/script/moteurscript.h"
#include "platform/xml/document.h"
#include "triggers/variables.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace declencheurs {

class DclClsScriptHost;

// The engine's state, one per core::Processus.
struct EtatDeclencheurs
{
    std::shared_ptr<vbscript::MoteurScript> Script;
    std::shared_ptr<DclClsScriptHost> Hote;
    QString FichierCourant; // local path
    QString IdCourant;
    QString Condition;
    std::optional<QStringList> Actions;
    std::optional<QStringList> Libelles;
    std::optional<MagasinVariables> Variables;
    bool ModeConsole = false;
    bool VariablesModifiees = false;
    int NbOuvertures = 0;
    ErreurDeclencheur Erreur;
    // Set when dclvars.dat could not be read whole: it is not written over during that evaluation.
    bool EcritureRefusee = false;
};

EtatDeclencheurs& etatDeclencheurs();

// The start-up evaluation (the loader core::ChargeDeclencheursSiOuvert calls).
void ChargeDeclencheurs();
// The manifest and the files it names into the trigger folder.
void ExtraitFichiersDeclencheurs();
// Evaluates trigger files (local paths) as the start-up evaluation does, in the order given.
void EvalueDeclencheurs(const QStringList& fichiers);
// Reads one trigger file (local path) into the state; false with the error collected.
bool ChargeDeclencheur(const QString& chemin);
bool TesteCondition();
// Runs an action of the current trigger, by position ("2") or label, in a new context scope.
void DeclencheEvenement(const QString& reference);
QString TrouveAction(const vb::Variant& reference);
void PrepareMoteurScript();
void LibereScript();
bool ExecuteScript(const QString& texte);
// Empty without an engine; the error collected.
vbscript::Valeur EvalueExpression(const QString& texte);
// A trigger file, the manifest or dclvars.dat read (at most 1 MB); nothing with the error collected.
std::optional<qorxml::Document> ChargeDocumentXML(const QString& chemin);
int AjouteAction(const QString& script, const QString& libelle);
void ViderActions();
void DefinitDeclencheur(const QString& id, const QString& condition, const QString& action);
// The trigger folder (the package's working folder, Windows form ending in "\").
QString DossierDeclencheurs();
QString FichierDeclencheur();
QString IdDeclencheur();
std::shared_ptr<DclClsScriptHost> HoteScript();
int NombreOuvertures();
// Enters (true) or leaves console mode; leaving drops what the console held.
void DefinitConsole(bool ouverte);
// Opens the console, under "/DEBUG" only.
void OuvreConsoleDeclencheurs();

// Errors collected: the first one raised since the last EffaceErreur stays.
const ErreurDeclencheur& ErreurCourante();
void EffaceErreur();
void CollecteErreur(int numero, const QString& description);

// Persistent variables of the current trigger.
void ChargeVariablesPersistantes();
void EcritVariablesPersistantes();
vb::Variant LitVariablePersistante(const vb::Variant& reference);
void EcritVariablePersistante(const QString& nom, const vb::Variant& valeur);
bool ExisteVariablePersistante(const QString& nom);
void ViderVariablesPersistantes();
int NombreVariablesPersistantes();
QString NomVariablePersistante(int position);
ListeVariables* VariablesDeclencheur(const QString& id);
// The local path of dclvars.dat.
QString FichierVariables();

inline constexpr qint64 TailleMaxDocument = 1024 * 1024;

// Registers the start-up evaluation with core (the program calls it at start).
void installe();

} // namespace declencheurs
