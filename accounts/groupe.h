#pragma once
// ClsGroupe: the record class of the simple code-and-name tables shown in the card FrmFiches. The
// one list code it knows is "LLIBAUTO", the automatic labels (table LibAuto): short texts under a
// two-character code that the entry windows offer for their label fields and that the lines of
// model vouchers name (PieceL.LibAuto). Its table belongs to the object, not to the class.
//
// A label named by a model voucher's line is not deleted: the list's deletion says which one.

#include "accounts/fiche.h"

namespace accounts {

inline const QString ListeLibAuto = QStringLiteral("LLIBAUTO");

class ClsGroupe : public ClsFiche
{
public:
    ClsGroupe();

    using ClsFiche::Init;
    // As ClsFiche::Init for the list code "LLIBAUTO"; any other list code finds nothing.
    bool Init(const QString& codeListe, const QString& code, std::optional<int> mode = std::nullopt);
    // The list code of the automatic labels without opening the table: QorListeSql and the list's
    // call-backs answer for them (the only list code this class knows).
    void SetTypeClsLa() { }
    // The code of `codeListe` typed in a field: true when the record exists; a missing one is
    // offered for creation (the card opens on it) and the question comes again until it exists or
    // the user declines. `code` is given back trimmed.
    bool InitIdSaisi(const QString& codeListe, QString& code, const QString& parent = QString());

    // The first model voucher line naming the label, as "piece (line n)"; "" when none.
    static QString UsageLibelle(const QString& code);

protected:
    void videEnregistrement() override { }
    void litEnregistrement(dao::Recordset&) override { }
    void ecritEntete(dao::Recordset&) override { }
    void supprimeDepuisListe(lists::Liste& liste) override;
};

} // namespace accounts
