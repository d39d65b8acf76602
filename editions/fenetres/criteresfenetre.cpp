/*
 * Links the editions' request objects to the forms that serve them. Each opener casts the logic
 * object it receives to the request it knows, answers false for another kind, and otherwise fills,
 * loads and shows its form; enregistreFenetres has to run before they can be found by name. Filter
 * windows are made on demand, one per ParamEdition, and owned by a map while the record holds a
 * plain pointer. The input values of a form can also be written to a text and put back from it.
 */
#include "editions/fenetres/criteresfenetre.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "editions/editionecran.h"
#include "editions/fenetres/frmedecran.h"
#include "editions/fenetres/frmgraphique.h"
#include "editions/fenetres/frmparam.h"
#include "editions/fenetres/frmparamasque.h"
#include "editions/fenetres/frmsauvdonnees.h"
#include "lists/fenetres/frmfiltre.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"
#include "session/commandes.h"

#include "platform/vb/erreur.h"

#include <QHash>
#include <memory>

namespace editions {

namespace {

    // An array element ends with its index and a single control with a space, so element 2 of
    // txtNom ("txtNom2") is not confused with a control named txtNom2 ("txtNom2 ").
    QString cleControle(const forms::Control& c)
    {
        return c.Name() + (c.Index() < 0 ? QStringLiteral(" ") : QString::number(c.Index()));
    }

    // The value of an input field; nothing for the other controls.
    std::optional<QString> valeur(forms::Control& c)
    {
        if (auto* s = dynamic_cast<qorctl::StdSais*>(&c)) return s->Text();
        if (auto* t = dynamic_cast<forms::TextBox*>(&c)) return t->Text();
        if (auto* k = dynamic_cast<forms::CheckBox*>(&c)) return QString::number(k->Value());
        if (auto* l = dynamic_cast<forms::ListBox*>(&c)) {
            // This list is saved by the item data of its selected row, not by position, so the
            // choice still holds when the rows change order. No selection gives an empty text.
            if (c.Name().compare(QLatin1String("LSTPARAM"), Qt::CaseInsensitive) == 0)
                return l->ListIndex() < 0 ? QString() : QString::number(l->ItemData(l->ListIndex()));
            return QString::number(l->ListIndex());
        }
        if (auto* b = dynamic_cast<forms::ComboBox*>(&c)) return b->Text();
        return std::nullopt;
    }

    // The inverse of valeur(), with the same tests in the same order. A list value that no longer
    // exists, by item data or by position, leaves the selection as it is.
    void changeValeur(forms::Control& c, const QString& v)
    {
        if (auto* s = dynamic_cast<qorctl::StdSais*>(&c)) {
            s->Text(v);
        } else if (auto* t = dynamic_cast<forms::TextBox*>(&c)) {
            t->Text(v);
        } else if (auto* k = dynamic_cast<forms::CheckBox*>(&c)) {
            k->Value(v.toInt());
        } else if (auto* l = dynamic_cast<forms::ListBox*>(&c)) {
            if (c.Name().compare(QLatin1String("LSTPARAM"), Qt::CaseInsensitive) == 0) {
                for (int i = 0; i < l->ListCount(); ++i)
                    if (QString::number(l->ItemData(i)) == v) l->ListIndex(i);
            } else if (v.toInt() < l->ListCount()) {
                l->ListIndex(v.toInt());
            }
        } else if (auto* b = dynamic_cast<forms::ComboBox*>(&c)) {
            b->Text(v);
        }
    }

    // The filter window of a record: "Filtres et Tris..." of the lists.
    class FiltreFenetre : public FiltreCriteres
    {
    public:
        explicit FiltreFenetre(lists::FrmFiltre& f)
            : m_f(&f)
        {
        }
        lists::FrmFiltre& fenetre() { return *m_f; }
        bool IsDataInFiltre() override { return m_f->IsDataInFiltre(); }
        QString sqlwhere() override { return m_f->sqlwhere(); }
        QString SqlOrder() override { return m_f->SqlOrder(); }
        // One numbering covers both arrays of fields: 0 to 3 are txtFiltre, and from 4 on
        // txtClass, so 5 is txtClass(1).
        QString Tag(int i) override { return i < 4 ? m_f->txtFiltre(i).Tag() : m_f->txtClass(i - 4).Tag(); }
        void Tag(int i, const QString& v) override
        {
            if (i < 4) m_f->txtFiltre(i).Tag(v);
            else m_f->txtClass(i - 4).Tag(v);
        }
        bool Visible() override { return m_f->Visible(); }
        void Decharge() override;

    private:
        lists::FrmFiltre* m_f;
    };

    // The filter windows made, by record; each freed when its record lets it go.
    QHash<const ParamEdition*, std::shared_ptr<FiltreFenetre>>& filtres()
    {
        // These shared pointers keep the wrappers alive. The key is the record's address, so a
        // record must stay in place as long as it has a filter window.
        static QHash<const ParamEdition*, std::shared_ptr<FiltreFenetre>> h;
        return h;
    }

    void FiltreFenetre::Decharge()
    {
        // The form is unloaded while the wrapper still exists. Erasing the map's entry can then
        // destroy this very object, hence the immediate return: neither the iterator nor a member
        // may be used afterwards. The record's FrmFiltre pointer is not reset here.
        forms::Unload(*m_f);
        for (auto it = filtres().begin(); it != filtres().end(); ++it) {
            if (it.value().get() == this) {
                filtres().erase(it);
                return;
            }
        }
    }

    bool ouvreFiltre(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* o = dynamic_cast<OuvertureFiltre*>(&logique);
        if (!o) return false;
        ParamEdition& p = o->param;
        auto* parent = dynamic_cast<FenetreCriteresForm*>(p.FormParent);
        // Makes the window or finds the one already there; the result is read back from the
        // record, whose FrmFiltre may also be another kind of object.
        FenetreFiltre(p);
        auto* filtre = dynamic_cast<FiltreFenetre*>(p.FrmFiltre);
        if (!filtre) return false;
        core::OuvreFenetre(parent ? &parent->fenetre() : forms::Screen::ActiveForm(), filtre->fenetre());
        // Waits while it is shown; the record may lose its filter window meanwhile.
        core::AttendFermeture(filtre->fenetre());
        return true;
    }

    bool ouvreSauvegarde(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* d = dynamic_cast<DemandeSauvegarde*>(&logique);
        if (!d) return false;
        FrmSauvDonnees& f = forms::Nouvelle<FrmSauvDonnees>();
        f.TypeEdition(d->TypeEdition);
        f.NomEdition(d->NomEdition);
        f.Demande(d);
        // Reset before the form is shown, so a window closed without an answer reads as not
        // validated.
        d->BtValide = 0;
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        // The form may have unloaded itself already; only one still open is unloaded here.
        if (core::FenetreOuverte(QStringLiteral("FrmSauvDonnees"))) forms::Unload(f);
        return true;
    }

    bool ouvreRestauration(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* d = dynamic_cast<DemandeRestauration*>(&logique);
        if (!d) return false;
        frmParaMasque& f = forms::Nouvelle<frmParaMasque>();
        f.TypeEdition(d->TypeEdition);
        f.NomEdition(d->NomEdition);
        f.Demande(d);
        // Same sequence as for saving: the request is handed over and its answer reset before
        // loading, and the modal call returns only when the user is done.
        d->BtValide = false;
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        if (core::FenetreOuverte(QStringLiteral("frmParaMasque"))) forms::Unload(f);
        return true;
    }

    // The screen edition over a request, modeless from the active window.
    bool ouvreEdEcran(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* edition = dynamic_cast<EditionEcran*>(&logique);
        if (!edition) return false;
        FrmEdEcran& f = forms::Nouvelle<FrmEdEcran>();
        forms::Load(f);
        // The form is loaded by now, so a failed InitEdEcran must unload it before the error goes
        // on; otherwise it would stay in memory without being shown.
        try {
            f.InitEdEcran(*edition);
        } catch (const vb::Erreur&) {
            forms::Unload(f);
            throw;
        }
        return core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    }

    QString argument(const QVariantList& arguments, int i)
    {
        return i < arguments.size() ? arguments[i].toString() : QString();
    }

} // namespace

QString ValeursFiltre(forms::Form& fenetre, const QString& rangs)
{
    QString texte;
    for (forms::Control* c : fenetre.Controls()) {
        // rangs lists tab indexes between slashes, as in "/3/12/". Searching for "/3/" with both
        // slashes keeps 3 from matching 13 or 30. An empty rangs takes every input field.
        if (!rangs.isEmpty() && !rangs.contains(u'/' + QString::number(c->TabIndex()) + u'/')) continue;
        const std::optional<QString> v = valeur(*c);
        // Gives for instance "txtVille =Lyon|chkTri2=1|", the space or the index ending the name
        // as cleControle writes it.
        if (v) texte += cleControle(*c) + u'=' + *v + u'|';
    }
    return texte;
}

void RestaureValeursFiltre(forms::Form& fenetre, const QString& valeurs)
{
    QHash<QString, QString> lues;
    for (const QString& element : valeurs.split(u'|', Qt::SkipEmptyParts)) {
        // Cut at the first "=", so a value may hold others; an element without a name is ignored.
        // Keys are upper-cased on both sides, and when one comes twice the later value wins.
        const int egal = element.indexOf(u'=');
        if (egal > 0) lues.insert(element.left(egal).toUpper(), element.mid(egal + 1));
    }
    for (forms::Control* c : fenetre.Controls()) {
        const auto it = lues.constFind(cleControle(*c).toUpper());
        // Calling valeur() here only checks that the control is an input field. Fields the text
        // does not mention keep their value.
        if (it != lues.constEnd() && valeur(*c)) changeValeur(*c, it.value());
    }
}

lists::FrmFiltre* FenetreFiltre(ParamEdition& p)
{
    if (!p.FrmFiltre) {
        auto* parent = dynamic_cast<FenetreCriteresForm*>(p.FormParent);
        lists::FrmFiltre& f = forms::Nouvelle<lists::FrmFiltre>();
        // Set before Load, so that the form's loading code already finds its table and its sort
        // options.
        f.TableEdition(p.TableEdition);
        f.ClassementInvisible(p.ClassementInvisible);
        f.ClassementNomChamp(p.ClassementNomChamp);
        if (parent) f.FormParent(&parent->fenetre());
        forms::Load(f);
        auto filtre = std::make_shared<FiltreFenetre>(f);
        // The map takes its share before the local pointer ends; the record's plain pointer alone
        // would not keep the wrapper alive.
        filtres().insert(&p, filtre);
        p.FrmFiltre = filtre.get();
        // Must follow the assignment of FrmFiltre, since the waiting tags are restored through the
        // record.
        if (!p.TagsEnAttente.isEmpty()) RestaureTagsFiltre(p.TagsEnAttente, p);
    }
    auto* filtre = dynamic_cast<FiltreFenetre*>(p.FrmFiltre);
    return filtre ? &filtre->fenetre() : nullptr;
}

void enregistreFenetres()
{
    enregistreConcepteur();
    core::enregistreFenetre(QStringLiteral("FrmFiltre"), ouvreFiltre);
    core::enregistreFenetre(QStringLiteral("FrmSauvDonnees"), ouvreSauvegarde);
    core::enregistreFenetre(QStringLiteral("frmParaMasque"), ouvreRestauration);
    core::enregistreFenetre(QStringLiteral("FrmEdEcran"), ouvreEdEcran);
    installeEditionEcran();
    // The session's openers are called by name with a list of texts, where the core's receive a
    // logic object; a missing argument reads as an empty text.
    session::EnregistreOuvreur(QStringLiteral("FrmGraphique"), [](const QVariantList& arguments) {
        OuvreGraphique(argument(arguments, 0), argument(arguments, 1));
    });
    // By name: the edition type and the set in use.
    session::EnregistreOuvreur(QStringLiteral("FrmSauvDonnees"), [](const QVariantList& arguments) {
        DemandeSauvegarde d;
        d.TypeEdition = argument(arguments, 0);
        d.NomEdition = argument(arguments, 1);
        // The request is a local variable, so the opening has to be modal: it must outlast the
        // window that writes its answer into it.
        core::ecran().OuvreFenetre(d, core::OuvertureModale);
    });
    session::EnregistreOuvreur(QStringLiteral("frmParaMasque"), [](const QVariantList& arguments) {
        DemandeRestauration d;
        d.TypeEdition = argument(arguments, 0);
        d.NomEdition = argument(arguments, 1);
        core::ecran().OuvreFenetre(d, core::OuvertureModale);
    });
}

} // namespace editions
