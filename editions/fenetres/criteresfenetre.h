#pragma once
// The criteria service's view of the windows: a criteria window (its input fields as the text
// ValeursFiltre makes, its filter button) and its filter window "Filtres et Tris..." (FrmFiltre of
// the lists), and the registration of the windows the criteria open (the filter window, the
// saved-criteria dialogs).

#include "editions/criteres.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/controles.h"

namespace lists {
class FrmFiltre;
}

namespace editions {

// The input fields of a window (entry fields, text boxes, check boxes, combo and list boxes) as
// "name index=value|", the index a blank outside a control array; only the fields of the tab
// indexes "/1/4/" when given. The list LSTPARAM gives its selected row's data.
QString ValeursFiltre(forms::Form& fenetre, const QString& rangs = QString());
// Sets the fields back from such a text; fields it does not name keep their value.
void RestaureValeursFiltre(forms::Form& fenetre, const QString& valeurs);

// A criteria window as the service calls it back.
class FenetreCriteresForm : public FenetreCriteres
{
public:
    explicit FenetreCriteresForm(forms::Form& fenetre, qorctl::StdBout* boutonFiltre = nullptr)
        : m_fenetre(fenetre)
        , m_bouton(boutonFiltre)
    {
    }
    forms::Form& fenetre() const { return m_fenetre; }
    QString Caption() const override { return m_fenetre.Caption(); }
    QString ValeursFiltre(const QString& rangs = QString()) override { return editions::ValeursFiltre(m_fenetre, rangs); }
    void RestaureValeursFiltre(const QString& valeurs) override { editions::RestaureValeursFiltre(m_fenetre, valeurs); }
    void ImageFiltre(int image) override
    {
        if (m_bouton) m_bouton->Image(image);
    }

private:
    forms::Form& m_fenetre;
    qorctl::StdBout* m_bouton;
};

// The filter window of the record, made and loaded (hidden) when the record has none yet; null
// when the record's filter window is not one of the lists' (a test's).
lists::FrmFiltre* FenetreFiltre(ParamEdition& param);

// Registers with the windows' screen the windows the criteria open ("FrmFiltre",
// "FrmSauvDonnees", "frmParaMasque"), the screen edition's windows and the edition designer by name. Calling it again
// changes nothing.
void enregistreFenetres();

} // namespace editions
