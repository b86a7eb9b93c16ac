#pragma once
#include "automation/MCPService.h"
#include "automation/MCPToken.h"
#include "automation/MCPTools.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeSecretStore.h"
#include "storage/ProjectStore.h"

#include "LanguageScope.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

// A service of its own over stores without a database, its token in a fake
// secret store and its preferences in a temporary file.
class EndpointFixture : public ::testing::Test {
protected:
    EndpointFixture() { SecretStore::setShared(&secrets); }
    ~EndpointFixture() override {
        SecretStore::setShared(nullptr);
        MCPToken::setRandomSource({});
    }
    // Tools over no database: enough for ping.
    std::unique_ptr<MCPTools> tools() { return std::make_unique<MCPTools>(workspace, projects, catalog, nullptr); }
    static quint16 freePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    LanguageScope language;
    TemporarySettings settings;
    FakeSecretStore secrets;
    ProjectStore projects{nullptr};
    Catalog catalog{nullptr};
    Workspace workspace{nullptr, catalog, projects};
    MCPService service;
};
