/*
 * Turns a list descriptor into something on screen. OuvreListeDef first looks for an equivalent
 * open window, then tries a drop-down under the active field, and otherwise creates a frmQORListe.
 * A drop-down's answer is replayed through a Liste reduced to the chosen row, so the owner handles
 * both forms through the same actions. ProprietaireDe finds that owner, wrapping a window that is
 * only a core::DestinataireListes in a Representant. installeListes gives the session layer the
 * service object that leads here.
 */
#include "lists/fenetres/ouverture.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/destinatairelistes.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/deroulante.h"
#include "lists/fenetres/frmparamquery.h"
#include "lists/fenetres/frmrequete.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/proprietaires.h"
#include "lists/requete.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/listes.h"
#include "session/miseajour.h"

namespace lists {

namespace {

    const QString kBoutonsChoix = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");

    // The database a descriptor lists: its named file (NomDb), opened for the time of a
    // drop-down and closed after it, else the open company's.
    class BaseDeListe
    {
    public:
        // m_propre is set only after OuvreBase succeeds, so the company's database is borrowed and
        // never closed here. After a failed opening m_db stays nothing, which callers must test
        // before using db().
        explicit BaseDeListe(const session::DefListe& def)
        {
            if (def.NomDb.trimmed().isEmpty()) {
                m_db = core::base().DbDossier;
                return;
            }
            try {
                m_db = core::OuvreBase(def.NomDb, false, true);
                m_propre = true;
            } catch (const vb::Erreur&) {
                // A file that cannot be read offers no drop-down: the list window says why.
            }
        }
        ~BaseDeListe()
        {
            if (!m_propre || m_db.isNothing()) return;
            // An exception leaving a destructor would end the program, so a failed Close is
            // swallowed.
            try {
                m_db.Close();
            } catch (const vb::Erreur&) {
            }
        }
        // A copy would carry m_propre too and close the same database a second time.
        BaseDeListe(const BaseDeListe&) = delete;
        BaseDeListe& operator=(const BaseDeListe&) = delete;
        const dao::Database& db() const { return m_db; }

    private:
        dao::Database m_db;
        bool m_propre = false;
    };

    // Ignores case and returns the first match in the order of Forms(), or null for an empty or
    // unknown name.
    forms::Form* fenetreNommee(const QString& nom)
    {
        if (nom.isEmpty()) return nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->Name().compare(nom, Qt::CaseInsensitive) == 0) return f;
        return nullptr;
    }

    // Key code of Shift: holding it makes OuvreListeDef skip the drop-down and open the window.
    constexpr int kToucheShift = 16;

    // The list, as a window below the lists may use it.
    class ListeRendueDe : public core::ListeRendue
    {
    public:
        explicit ListeRendueDe(Liste& liste)
            : m_liste(liste)
        {
        }
        vb::Variant GetID() override { return m_liste.GetID(); }
        void Ferme() override { m_liste.Ferme(); }

    private:
        // Borrowed: the adapter lives on the stack of Representant::FromQorListe for a single
        // ActionListe call, so the receiver must not keep it.
        Liste& m_liste;
    };

    // The owner of the lists that a window below the lists opens: it hands their actions to the
    // window, or to the owner of the window it relays to.
    class Representant : public core::RepresentantListes, public ProprietaireListe
    {
    public:
        explicit Representant(core::DestinataireListes& destinataire)
            : m_destinataire(destinataire)
        {
        }
        void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) override
        {
            // A relay takes over entirely: if it has no owner, the action is dropped rather than
            // given to the first window. indexBouton travels by reference, so a change made by the
            // receiver reaches the list.
            if (forms::Form* relais = m_destinataire.RelaisListes()) {
                if (ProprietaireListe* proprietaire = ProprietaireDe(relais))
                    proprietaire->FromQorListe(liste, typeListe, indexBouton);
                return;
            }
            ListeRendueDe rendue(liste);
            m_destinataire.ActionListe(rendue, typeListe, indexBouton);
        }

    private:
        core::DestinataireListes& m_destinataire;
    };

} // namespace

// The Representant is created once and kept by its window, so repeated calls return the same
// pointer. This matters because OuvreListeDef and ChercherPremierListe compare owners by address.
// A null window gives null.
ProprietaireListe* ProprietaireDe(forms::Form* fenetre)
{
    if (auto* proprietaire = dynamic_cast<ProprietaireListe*>(fenetre)) return proprietaire;
    auto* destinataire = dynamic_cast<core::DestinataireListes*>(fenetre);
    if (!destinataire) return nullptr;
    if (!destinataire->representantListes)
        destinataire->representantListes = std::make_unique<Representant>(*destinataire);
    // The member is held under its core type; this cast crosses to the other base of Representant.
    return dynamic_cast<ProprietaireListe*>(destinataire->representantListes.get());
}

// Filtre is not carried over: OuvreListeDef adds it afterwards with AddWherePrincipal, while
// AfficheListeValeurs puts its own one-row condition there.
InitListe InitDeDescripteur(const session::DefListe& def, ProprietaireListe* feuille, const QString& nomParent)
{
    InitListe i;
    i.TypeVue = def.TypeVue;
    i.NomDb = def.NomDb;
    i.Table = def.Table;
    i.SqlDefaut = def.SqlDefaut;
    i.Boutons = def.Boutons;
    i.Feuille = feuille;
    i.MultiSelect = def.MultiSelect;
    i.BoutonsHoriz = def.BoutonsHoriz;
    i.Titre = def.TitreVue;
    i.NomParent = nomParent;
    i.NomFeuille = def.CodeFiche;
    i.Simple = def.ListeSimple;
    i.GestionTotaux = def.GestionTotaux;
    i.IconCreerIndex = def.ModeChoix;
    i.ModeStat = def.TypeVue == QLatin1String("LECR") || def.TypeVue == QLatin1String("LECRENT")
        || def.TypeVue == QLatin1String("LHECRENT");
    return i;
}

// Keeps the order of Forms(), which ChercherPremierListe walks backwards.
QList<frmQORListe*> ListesOuvertes()
{
    QList<frmQORListe*> listes;
    for (forms::Form* f : forms::Forms())
        if (auto* l = dynamic_cast<frmQORListe*>(f); l && l->Loaded()) listes << l;
    return listes;
}

bool ChercherPremierListe(ProprietaireListe* proprietaire, const QString& champ, const QString& valeur)
{
    if (!proprietaire || champ.trimmed().isEmpty() || valeur.trimmed().isEmpty()) return false;
    const QList<frmQORListe*> listes = ListesOuvertes();
    // The last one opened for that owner.
    for (auto it = listes.crbegin(); it != listes.crend(); ++it) {
        if ((*it)->liste().GetFeuille() != proprietaire) continue;
        // The search stops at this window even when the value is not in it; older lists of the
        // same owner are not tried.
        const bool trouve = (*it)->liste().ChercherPremier(champ, vb::Variant(valeur));
        (*it)->Redessine();
        return trouve;
    }
    return false;
}

// Returns true once a drop-down or a window has been shown, false when an existing list was kept
// or the window did not open. On false, a held option is still the caller's to release.
bool OuvreListeDef(forms::Form* appelant, ProprietaireListe* feuille, const session::DefListe& def,
    long vueForcee, std::shared_ptr<ProprietaireListe> garde, int optionTenue)
{
    for (frmQORListe* ouverte : ListesOuvertes()) {
        const Liste& l = ouverte->liste();
        // An owner made for one opening, as in ChargeListe, has a new address each time, so
        // CodeFiche identifies it when there is one; otherwise the pointers are compared.
        const bool memeProprietaire
            = def.CodeFiche.isEmpty() ? l.GetFeuille() == feuille : l.GetNomFeuille() == def.CodeFiche;
        if (l.GetType() != def.TypeVue || l.GetTable() != def.Table || l.GetBoutons() != def.Boutons
            || !memeProprietaire)
            continue;
        // Answer 1 is the first button, "&Oui". A ListeLettrage descriptor asks nothing: its
        // existing window simply gets the focus.
        const bool autre = !def.ListeLettrage
            && core::MsgBoite(QStringLiteral("?#Une liste \"") + l.GetTitre()
                       + QStringLiteral("\" est déjà présente.@Voulez-vous en charger une autre ?"),
                   QStringLiteral("Listes"), QStringLiteral("&Oui;-+&Non"))
                == 1;
        if (!autre) {
            ouverte->SetFocus();
            return false;
        }
        // One confirmation is enough, even if several open windows match.
        break;
    }
    // A list with its own garde goes to a window, which can keep that owner alive. Without a
    // calling window there is no field to drop down from.
    if (appelant && !garde && !forms::ToucheEnfoncee(kToucheShift)) {
        auto* champ = dynamic_cast<qorctl::StdSais*>(appelant->ActiveControl());
        // The lambda's scope closes the database before AfficheListeValeurs opens its own. Nothing
        // is opened unless the active control is a StdSais.
        const bool deroulable = champ && [&] {
            const BaseDeListe base(def);
            return !base.db().isNothing() && ListeDeroulable(base.db(), def, session::etatChargement().CbSeuil);
        }();
        if (deroulable) {
            // No window will exist to hold the option, so it is released before the drop-down is
            // shown.
            if (optionTenue) session::OptionTenue(optionTenue).Libere();
            AfficheListeValeurs(*champ, feuille, def);
            return true;
        }
    }
    frmQORListe& f = forms::Nouvelle<frmQORListe>();
    InitListe init = InitDeDescripteur(def, feuille, appelant ? appelant->Name() : QString());
    init.NumVueForcee = vueForcee;
    f.Init(init);
    // Init received only a raw pointer; this shared pointer keeps a specially made owner alive
    // with the window.
    f.GardeProprietaire(std::move(garde));
    f.liste().AddWherePrincipal(def.Filtre);
    f.HelpContextID(int(def.AideId));
    // A list that did not open leaves the registration to its caller, which releases it.
    if (!core::OuvreFenetre(appelant, f)) return false;
    // The window may already have closed again during its opening; it can then hold nothing, and
    // the option is released here.
    if (optionTenue && f.Loaded()) f.TientOption(optionTenue);
    else if (optionTenue) session::LibereOption(optionTenue);
    return true;
}

namespace {

    // After a drop-down's answer the focus goes to the owner's Bouton(0) and back to its active
    // control, so that the owner's field-left and got-focus handlers run as after any move of the
    // focus (the drop-down's own focus change is no leave of the field). A grid takes this round
    // trip as no leave of its cell.
    void repasseFocus(forms::Control& sous)
    {
        try {
            // The owner's action has just run and may have destroyed the field, so this is checked
            // before Parent() is used.
            if (!sous.existe()) return;
            forms::Form& f = sous.Parent();
            forms::Control* actif = f.Loaded() ? f.ActiveControl() : nullptr;
            if (!actif) return;
            for (forms::Control* c : f.Controls()) {
                if (c->Name() != QLatin1String("Bouton") || c->Index() != 0) continue;
                if (c->Visible() && c->Enabled()) actif->SetFocusPar(*c);
                return;
            }
        } catch (const vb::Erreur&) {
        }
    }

} // namespace

// Shows the values, then has the owner act on the result. Without an owner, the choice is read and
// nothing follows.
void AfficheListeValeurs(forms::Control& sous, ProprietaireListe* feuille, const session::DefListe& def)
{
    ValeursDeroulantes valeurs;
    QString champCle;
    {
        // The block closes the database before the user starts choosing.
        const BaseDeListe base(def);
        if (base.db().isNothing()) return;
        valeurs = ValeursListe(base.db(), def);
        try {
            const dao::Indexes ix = base.db().tableDefs()(def.Table).indexes();
            // Only the first field of the primary index is used. If the indexes cannot be read,
            // champCle stays empty.
            for (int i = 0; i < ix.Count() && champCle.isEmpty(); ++i)
                if (ix(i).Primary()) champCle = ix(i).fields()(0).Name();
        } catch (const vb::Erreur&) {
        }
    }
    qorcmn::PopupListBox(sous, valeurs.lignes);
    int index = -1;
    QString texte;
    qorcmn::GetLastPopupListBoxResult(index, texte);
    if (!feuille) return;
    // The owner reads the choice as from the list window: a list holding the chosen row alone.
    Liste liste;
    InitListe init = InitDeDescripteur(def, feuille, QString());
    liste.Init(init);
    const bool choisi = index >= 0 && index < valeurs.cles.size();
    int action = 0;
    for (int i = 0; i < ActionsListe; ++i) {
        // Finds the action bound to Enter (13) for a choice or Escape (27) for a cancel; if none
        // has that key, action 0 is sent.
        if (liste.codeToucheAction(i) == (choisi ? 13 : 27)) {
            action = i;
            break;
        }
    }
    // Without a key the chosen row cannot be singled out, so nothing is sent. A cancel needs no
    // key and goes on.
    if (choisi && champCle.isEmpty()) return;
    // A cancel uses "1 = 0", which matches no row: the owner receives the Escape action with an
    // empty list.
    liste.AddWherePrincipal(choisi ? NomComplet(def.Table, champCle) + QStringLiteral(" = ")
                + jetsql::sqlValeur(valeurs.cles.at(index))
                                   : QStringLiteral("1 = 0"));
    if (!liste.Charge()) return;
    liste.EnvoieAction(action);
    repasseFocus(sous);
}

void ChoixDansVue(forms::Form& appelant, const QString& code, bool choixUnique, const QString& condition,
    bool creation, const QString& titre)
{
    session::DefListe def;
    // The descriptor is filled first, because the lines below override parts of it. If it comes
    // back without a table, nothing opens.
    session::RemplitDefListe(code, def, condition);
    if (def.Table.isEmpty()) return;
    if (!titre.isEmpty()) def.TitreVue = titre;
    if (!condition.isEmpty()) def.Filtre = condition;
    def.Boutons = kBoutonsChoix;
    def.BoutonsHoriz = true;
    def.MultiSelect = !choixUnique;
    if (creation) def.ModeChoix = session::ActionCreerListe;
    OuvreListeDef(&appelant, ProprietaireDe(&appelant), def);
}

// Any non-empty code is accepted here; whether the list can open is found out in ChargeListe.
bool ServicesListesFenetres::ListeBranchee(const QString& code)
{
    return !code.isEmpty();
}

bool ServicesListesFenetres::ChargeListe(session::DefListe& def, const QString& proprietaire)
{
    forms::Form* appelant = fenetreNommee(proprietaire);
    // A management list is owned by its record class or display controller, made for it (none
    // while its subsystem has not registered it); another list by the calling window.
    if (def.Feuille.genre == session::FeuilleListe::Classe) {
        std::shared_ptr<ProprietaireListe> proprietaire = CreeProprietaire(def.Feuille.classe);
        // Taken before the call, since the order in which arguments are evaluated is unspecified
        // and the moved pointer could already be empty.
        ProprietaireListe* feuille = proprietaire.get();
        return OuvreListeDef(appelant, feuille, def, -1, std::move(proprietaire), session::OptionListeOuverte);
    }
    return OuvreListeDef(appelant, ProprietaireDe(appelant), def, -1, {}, session::OptionListeOuverte);
}

// The name can be turned back into a window by fenetreNommee; it is empty when no form is active.
QString ServicesListesFenetres::fenetreParent() const
{
    forms::Form* actif = forms::Screen::ActiveForm();
    return actif ? actif->Name() : QString();
}

void installeListes()
{
    // Static, so the address given to the session layer stays valid after this function returns.
    static ServicesListesFenetres services;
    session::installeServicesListes(&services);
    enregistreParametres();
    enregistreRequete();
}

} // namespace lists
