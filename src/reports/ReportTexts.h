#pragma once

#include <QCoreApplication>

// Every text of the reports is looked up in the one "Reports" context of the
// translation tables; lupdate reads Reports::tr(…) as that context.
struct Reports {
    Q_DECLARE_TR_FUNCTIONS(Reports)
};
