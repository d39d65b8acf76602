#pragma once
// The calendar window "Calendrier": one month drawn on the window's surface, the date picker of
// every date field (F4) and the company calendar (holidays, weekly closing days, alarms, day
// counts, export to other companies). One instance for the program; what it does with the keys
// and the mouse is dialogs::SelectionCalendrier, its marks come from dialogs/calendrier.h.

#include "dialogs/selectioncalendrier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QVariantList>
#include <QRect>

namespace dialogs {

class frmCalendrier : public forms::Form
{
public:
    frmCalendrier();

    forms::ComboBox ChMois { this, QStringLiteral("ChMois") };
    forms::ComboBox ChAnnee { this, QStringLiteral("ChAnnee") };
    forms::Panel Mois { this, QStringLiteral("Mois") };
    forms::Panel Annee { this, QStringLiteral("Annee") };
    forms::ControlArray<qorctl::StdBout> btNavigation { this, QStringLiteral("btNavigation") };
    forms::ControlArray<forms::CommandButton> Deplacement { this, QStringLiteral("Deplacement") };
    forms::PictureBox Cloche { this, QStringLiteral("Cloche") };
    forms::Panel LstPanel { this, QStringLiteral("LstPanel") };
    forms::ListBox LstSoc { this, QStringLiteral("LstSoc") };
    forms::TextBox LstMemo { this, QStringLiteral("LstMemo") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the picker for one field (a date) or two (a period); without fields, on the two dates.
    void PopupCalendrier(forms::Form* parent, qorctl::StdSais* du, qorctl::StdSais* au, const QDate& date1 = {},
        const QDate& date2 = {});
    void Bouton_Click(int Index);
    // A command of the day menu by its key ("C_MENU_DATEJOUR"...).
    void ExecuteCommande(const QString& commande);
    // The week-numbering mode (1, 2 or 3), written to the data folder's INI file.
    void ChangeModeSemaine(int mode);
    int modeSemaine() const { return m_modeSemaine; }
    int modePanneau() const { return m_panneau; }

    const SelectionCalendrier& selection() const { return m_selection; }

    // Geometry of the month, in pixels of the surface.
    QRect rectangleCase(int index) const;
    QRect rectangleNomJour(int colonne) const;
    QRect rectangleSemaine(int rangee) const;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_DblClick() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void dessine();
    void dessineCase(int index);
    void ecritChamps();
    void apresDeplacement(bool ok);
    void menuJour(int x, int y);
    void menuSemaine(int x, int y);
    void ouvrePanneau(int mode);
    void fermePanneau();
    void quitte();
    void synchroniseCombos();
    int caseSous(double x, double y) const;
    QString formatChamp(qorctl::StdSais* champ, QDate& depart) const;

    SelectionCalendrier m_selection;
    qorctl::StdSais* m_du = nullptr;
    qorctl::StdSais* m_au = nullptr;
    QString m_format = QStringLiteral("dd/mm/yy");
    int m_modeSemaine = 3;
    int m_panneau = 0;
    double m_largeur = 0;
    double m_hauteur = 0;
    bool m_occupe = false; // a key or a click is being handled
    bool m_apresMenu = false; // the next double-click follows a pop-up menu
    bool m_synchro = false;
    QPoint m_dernierClic;
};

// The opener of "frmCalendrier" by name, which the shell registers: {window name, field name,
// index in its control array} for F4 on a date field, nothing for the icon bar.
void OuvreCalendrierParNom(const QVariantList& arguments);

} // namespace dialogs
