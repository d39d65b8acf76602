#pragma once
// The main window frmMenu: the program's one MDI frame, with the menu bar, the icon bar, the
// status strip (publisher's logo, status text, clock) and the two timers. Loading it prepares
// the environment, the menus and the rights catalogue; its first activation logs the workstation
// in, reopens the last company or lets the user choose one, and drops the daily menu. Closing it
// runs the stop chain: company, rights, workstation, then the end of the program.
//
// What it decides lives in the shell's logic (menus as data and their state, the company
// opening, the rights); the window binds that data to Qt menus and runs the commands.

#include "company/societes.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/statut.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/mdi.h"
#include "platform/forms/menu.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "company/poste.h"
#include "platform/forms/dialogue.h"
#include "session/commandes.h"
#include "session/menus.h"
#include "session/miseajour.h"
#include "session/societe.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>

namespace shell {

class IcoParam;

class frmMenu : public forms::MDIForm,
                public core::PanneauStatut,
                public core::ServicesChaine,
                public session::FenetreCommandes
{
public:
    frmMenu();
    ~frmMenu() override;
    // Registers the openers the main window serves by name (the company list, the calendar, the
    // preferences, the backups...), as the program does at start.
    static void enregistreOuvreurs();

    forms::Timer TimerTransaction { this, QStringLiteral("TimerTransaction") };
    forms::Timer InfoMinuterie { this, QStringLiteral("InfoMinuterie") };
    forms::Panel SSPanel1 { this, QStringLiteral("SSPanel1") };
    forms::Panel IconePanel { this, QStringLiteral("IconePanel") };
    forms::ControlArray<qorctl::StdBout> BoutonIco { this, QStringLiteral("BoutonIco") };
    qorctl::StdBout BoutonWeb { this, QStringLiteral("BoutonWeb") };
    forms::Panel PicDecor { this, QStringLiteral("PicDecor") };
    forms::Panel PanLogo { this, QStringLiteral("PanLogo") };
    qorctl::StdBout BtLogo { this, QStringLiteral("BtLogo") };
    forms::Panel PanMessage { this, QStringLiteral("PanMessage") };
    forms::Label PanMes { this, QStringLiteral("PanMes") };
    forms::Label PanMes1 { this, QStringLiteral("PanMes1") };
    forms::Panel PanHeure { this, QStringLiteral("PanHeure") };
    forms::CommonDialog Dialogue { this, QStringLiteral("Dialogue") };

    // The menu control of an item ("Quot", 0), by its array's name.
    forms::Menu& Element(const QString& tableau, int index);
    session::ModeleMenus& Modele() { return m_modele; }
    session::EtatMenus& Etat() { return m_etat; }

    // Public members the rest of the program calls.
    void ActivateMenu();
    void OuvreMenu(const std::optional<QString>& toucheDef) override;
    void Titre();
    void SetPanelMenu(std::optional<bool> horloge = std::nullopt);
    void MenusReduits();
    bool ConfirmeSortie();
    // The icon bar: a mouse button down arms an icon, its click runs the icon's command.
    void SourisIcone(int index, int bouton, int shift);
    void ClicIcone(int index);
    // Hover tracking: the window under the mouse; without a control, no icon is highlighted.
    void GestionIcone(forms::Control* controle = nullptr, int index = -1);
    // Enables one icon; always false.
    bool DroitGestionIcone(int icone, bool actif) override;
    // The tooltip of an icon: its tag, the printer for icon 21.
    QString InfoBulleIcone(int index) const;
    void Calculatrice();
    // Opens the desktop's web browser on the address (a domain goes to its World Wide Web host).
    bool AccesInternet(const QString& adresse = QString());
    // The icon bar from this workstation's layout (creating an empty one when there is none and
    // `creation` is set), then laid out.
    void ChargeBarreIcones(bool creation);
    // Lays the bar out from the places of its layout; nothing when no layout is open.
    void ConstruitBarreIcones();
    // The icon panel's pop-up menu ("ICO_PARAM", "ICO_CHARGER"), at a point of the panel in twips.
    void MenuBarreIcones(double x, double y);
    // Runs a key of that menu.
    void CommandeBarreIcones(const QString& cle);
    // The icon-bar editor, while it is open: the bar's buttons send it their mouse events and run
    // no command.
    IcoParam* EditeurBarre = nullptr;
    // The workstation's background: mode 3 applies it (without its picture when asked), mode 4
    // shows its menu under the icon-bar button `source` and carries out the choice.
    void ImageFond(int mode = ModeFondApplique, forms::Control* source = nullptr, bool sansImage = false);
    static constexpr int ModeFondApplique = 3;
    static constexpr int ModeFondMenu = 4;
    // Shows the window in front, maximised when it was minimised (a second start asks it).
    void AuPremierPlan();
    // The program lost the focus: the period definition closes, the floating pop-ups hide.
    void ApplicationDesactivee();
    // The frame came forward: the focus goes to the preview, the screen edition or the active
    // child's control.
    void CadreActive();
    // Help asked on the main window itself.
    void AideDemandee();

    bool PremiereActivation = false;
    QString CheminMenu;
    bool SortieEnCours = false;
    bool AfficheHeure = false;
    bool IconeArmee = false;
    int BoutonSouris = 0;
    int ShiftSouris = 0;
    long FenetreSurvolee = 0;
    int IconeSurvolee = -1;

    // Status text.
    QString texte() const override;
    void montre(const QString& texte) override;
    void montreAlerte(const QString& texte) override;
    // Window chain.
    void MajMenusFenetre(forms::Form& fenetre, bool ouverture) override;
    void OuvreMenu() override { OuvreMenu(std::nullopt); }
    void RazSurvolIcones() override { GestionIcone(); }
    void CacheInfoBulle() override;
    // The shared commands.
    QString& CheminCommande() override { return CheminMenu; }
    bool LanceeDepuisIcone() const override { return IconeArmee; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void chargement();
    void InitAppli();
    void InitMenusDessines();
    void premiereActivation();
    void MenuClick(const QString& tableau, int index);
    void executeCommande(const QString& tableau, int index);
    void ouvreListeSocietes();
    void ouvreSauvegarde(const QString& typeSR);
    void quitte();
    void basculeBarreIcones();
    void appliqueFond(const QString& fichier, bool sansImage);
    void placeBoutonWeb();
    void montreElement(int position);
    void montreIcone(int icone);
    void chaineArret();
    // Asks to interrupt a mailing being sent; false (the exit given up) when the user keeps it.
    bool MailingInterrompu();

    std::map<QString, std::unique_ptr<forms::ControlArray<forms::Menu>>> m_menus;
    session::ModeleMenus m_modele;
    session::EtatMenus m_etat { m_modele };
    std::unique_ptr<session::ServicesOuverture> m_ouverture;
    std::unique_ptr<company::ServicesSociete> m_societe;
    std::unique_ptr<session::ServicesChargement> m_chargement;
    std::unique_ptr<company::ServicesPoste> m_poste;
    // The context of the connections to the application's signals: they end with the window,
    // whose widget may outlive it until Qt frees it.
    QObject m_contexteApplication;
    bool m_arretFait = false;
};

// Plays a keystroke text into the program's own windows (never into other programs): keys go to
// the active window or the open menu. With `attendre` the keys are played now and pending events
// run once; otherwise they are played when events next run, and, when a window is given, only if
// that window is the active one then.
void EnvoieTouches(const QString& texte, bool attendre = false, const forms::Form* destinataire = nullptr);

} // namespace shell
