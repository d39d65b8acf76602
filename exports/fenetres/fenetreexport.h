#pragma once
// What the two export windows share: the progress bar the writers drive, the choice of accounts
// coming back from the chart's list, the save dialog of the file field, the keys, the option of
// the rights catalogue held while the window is open.

#include "exports/edificas.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/stdsais.h"

namespace exports {

class FenetreExport : public forms::Form, public lists::ProprietaireListe
{
public:
    FenetreExport(const QString& nom, const QString& titre);

    forms::ProgressBar Progress { this, QStringLiteral("Progress") };

    // The progress: started with a total, moved to a position, hidden; only while the window is
    // the active one. A total of 0 shows an empty bar.
    void SetProgress(long total, long position);
    void DoProgress(long position);
    void FinProgress();
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    virtual qorctl::StdSais& champComptes() = 0;
    virtual qorctl::StdSais& champFichier() = 0;
    // The check against the other workstations; false when refused (the window then closes).
    bool PrendOption();
    // The save dialog for the file field: "*.bal" first for the balance, "*.ecr" first else.
    void ChoisitFichier(bool balance);
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    const QString m_titre;

private:
    long m_total = 0;
    bool m_optionPrise = false;
};

// The writers' progress on an export window's bar.
class SuiviFenetreExport : public SuiviExport
{
public:
    explicit SuiviFenetreExport(FenetreExport& f)
        : m_f(f)
    {
    }
    void debut(long total) override { m_f.SetProgress(total, 0); }
    bool avance(long position) override
    {
        m_f.DoProgress(position);
        return true;
    }

private:
    FenetreExport& m_f;
};

} // namespace exports
