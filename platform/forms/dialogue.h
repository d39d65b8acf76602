#pragma once
// The common dialog control (open, save with overwrite prompt, colour, font) and the folder
// browser. Like message boxes, the dialogs go through a presenter that tests replace by a
// script. With CancelError set, cancelling raises error 32755.

#include <QList>
#include <QString>
#include <memory>

#include "platform/forms/controle.h"

class QTranslator;

namespace forms {

// Flags of the file dialogs.
constexpr long cdlOFNReadOnly = 0x1;
constexpr long cdlOFNOverwritePrompt = 0x2;
constexpr long cdlOFNHideReadOnly = 0x4;
constexpr long cdlOFNNoChangeDir = 0x8;
constexpr long cdlOFNAllowMultiselect = 0x200;
constexpr long cdlOFNPathMustExist = 0x800;
constexpr long cdlOFNFileMustExist = 0x1000;
constexpr long cdlOFNExplorer = 0x80000;
constexpr int cdlCancel = 32755;

struct DemandeDialogue
{
    enum class Type { Ouvrir, Enregistrer, Couleur, Police, Dossier };
    Type type = Type::Ouvrir;
    QString titre;
    QString fichier;
    // VB's filter: "Description|*.ext|Autre|*.a;*.b".
    QString filtre;
    int indexFiltre = 1;
    QString dossierInitial;
    QString extensionParDefaut;
    long drapeaux = 0;
    long couleur = 0;
    QString police;
    double taillePolice = 8;
    bool gras = false;
    bool italique = false;
};

struct ReponseDialogue
{
    bool annule = true;
    QString fichier;
    int indexFiltre = 1;
    long couleur = 0;
    QString police;
    double taillePolice = 8;
    bool gras = false;
    bool italique = false;
};

class PresentateurDialogues
{
public:
    virtual ~PresentateurDialogues() = default;
    virtual ReponseDialogue presente(const DemandeDialogue& d) = 0;
};

// The real dialogs of the desktop. The file and folder boxes speak Linux paths to the user and
// Windows paths to the program (vueBoite, cheminRendu).
class PresentateurDialoguesEcran : public PresentateurDialogues
{
public:
    ReponseDialogue presente(const DemandeDialogue& d) override;
};

// Tests: records each dialog and answers from a script; an unscripted dialog is cancelled.
class PresentateurDialoguesScript : public PresentateurDialogues
{
public:
    void reponds(const ReponseDialogue& r) { m_script.append(r); }
    void repondsFichier(const QString& fichier)
    {
        ReponseDialogue r;
        r.annule = false;
        r.fichier = fichier;
        m_script.append(r);
    }
    void annule() { m_script.append(ReponseDialogue {}); }
    ReponseDialogue presente(const DemandeDialogue& d) override;
    const QList<DemandeDialogue>& demandes() const { return m_demandes; }

private:
    QList<DemandeDialogue> m_demandes;
    QList<ReponseDialogue> m_script;
};

std::unique_ptr<PresentateurDialogues> installePresentateurDialogues(
    std::unique_ptr<PresentateurDialogues> p);
PresentateurDialogues& presentateurDialogues();

// What a file or folder box shows on Linux for a request of the program, whose paths are
// Windows paths: the folder it opens in and the name it proposes, as Linux paths in the real
// case of what exists (the path service finds it). A proposed file opens in its own folder, else
// in the initial folder, else in the user's documents folder (the home folder without one). A
// folder that does not exist yet opens in its nearest existing parent: a file box then keeps the
// rest of the proposed path in its name, so that accepting it gives the proposal whole.
struct VueBoite
{
    QString dossier;
    QString nom;
};
VueBoite vueBoite(const DemandeDialogue& d);

// The path a box gives back to the program: the path service's Windows form of the Linux path
// chosen, its accented letters composed as Windows-1252 writes them.
QString cheminRendu(const QString& cheminLinux);

// The object names of the desktop's file and folder boxes while they show.
inline constexpr const char* kNomBoiteFichier = "BoiteFichier";
inline constexpr const char* kNomBoiteDossier = "BoiteDossier";

// The shell's folder browser: the folder chosen, or "" when cancelled.
QString ParcourirDossier(const QString& titre, const QString& dossierInitial = {});

// VB's filter turned into Qt's ("Texte (*.txt);;Tous (*.*)").
QString filtreQt(const QString& filtreVb);

// The desktop's own boxes (file, folder, colour, font) in French: Qt's French translations,
// from the folder Qt keeps them in; the translator installed (owned by the application), or null,
// the boxes left in English, when they are not installed (Debian's qt6-translations-l10n).
QTranslator* installeTraductionsQt();

class CommonDialog : public Control
{
public:
    using Control::Control;
    QString TypeName() const override { return QStringLiteral("CommonDialog"); }
    bool Visible() const override { return false; }
    void Visible(bool) override { }

    QString DialogTitle;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString DefaultExt;
    long Flags = 0;
    bool CancelError = false;
    long Color = 0;
    QString FontName;
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;

    // The file name without its folder.
    QString FileTitle() const;

    void ShowOpen();
    // With cdlOFNOverwritePrompt, an existing file is confirmed ("Oui"/"Non"); "Non" asks again.
    void ShowSave();
    void ShowColor();
    void ShowFont();

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void reinitialise() override;

private:
    void montre(DemandeDialogue::Type type);
};

} // namespace forms
