#pragma once
// Serialisable references to a balance drawer and to a delta effect.
#include "economy/ui/IFundsBalanceDrawer.h"
#include "economy/ui/IFundsDeltaEffect.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace qorvane::utils::ui {

class GenericFundsBalanceDrawer : public vantor::core::InterfaceComponentField<IFundsBalanceDrawer> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

class FundsDeltaEffect : public vantor::core::InterfaceComponentField<IFundsDeltaEffect> {
public:
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace qorvane::utils::ui
