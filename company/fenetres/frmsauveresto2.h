#pragma once
// FrmSauveResto2, "Sauvegarde" or "Restauration": backs up the open company, or restores it, by
// the built-in "Méthode standard" (an archive on a removable medium mounted on this computer, a USB
// key or a card, listed by its label) or one of the methods of the data folder's INI file. The window is also
// the services the backup routines run in: its progress display replaces the method list while an operation
// runs. The company's default method and last unit are kept in table SauveGarde. A restore by a
// method of a folder lists the backups that folder holds, each with its moment, and takes the one
// the user picks there (by the arrow keys or the mouse).

#include "company/sauvegarde.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/win/supports.h"

namespace company {

class FrmSauveResto2 : public forms::Form, public FenetreSauvegarde
{
public:
    FrmSauveResto2();

    forms::ListBox ListeMethode { this, QStringLiteral("ListeMethode") };
    forms::Label TxtOrigine { this, QStringLiteral("TxtOrigine") };
    forms::ComboBox Drive1 { this, QStringLiteral("Drive1") };
    forms::Label comment { this, QStringLiteral("comment") };
    forms::Label Infos { this, QStringLiteral("Infos") };
    forms::CheckBox Defaut { this, QStringLiteral("Defaut") };
    forms::CheckBox chSecu { this, QStringLiteral("chSecu") };
    // Restore mode, a method of a folder: the backups found there, newest first (after "Mode
    // sécurisé" in the order of the Tab key).
    forms::Label TxtSauvegardes { this, QStringLiteral("TxtSauvegardes") };
    forms::ListBox ListeSauvegardes { this, QStringLiteral("ListeSauvegardes") };
    forms::Panel Progress { this, QStringLiteral("Progress") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);

    void SetProgress(int total, int debut) override;
    void DoProgress(int nb, const QString& texte = QString()) override;
    void FinProgress() override;
    void Ferme() override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitFenetre();
    void AfficheMethode();
    void AfficheInfos(int position, bool securise);
    void ListeMethode_Click();
    void AfficheSauvegardes(int position);
    void Dispose(bool restauration);
    // The backup picked in the folder's list, empty when none is listed.
    QString sauvegardeChoisie() const;
    void EnregistreDefaut(bool unite);
    int numeroMethode(int position) const;
    // The medium chosen in the unit list, nothing when none is mounted.
    std::optional<win::SupportAmovible> supportChoisi() const;

    QList<MethodeSauvegarde> m_methodes;
    QList<win::SupportAmovible> m_supports;
    QList<SauvegardeTrouvee> m_sauvegardes;
    int m_total = 0;
    int m_pourcentage = -1;
    bool m_fermetureDemandee = false;
    bool m_defautParLeCode = false;
};

} // namespace company
