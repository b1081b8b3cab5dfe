// A fixture that starts the embedded simulated card with the options a test
// names (fault injection among them) and opens it through the API.
#pragma once

#include <vantorapi/VantorApi.h>

#include <driver/EmbeddedDriver.h>
#include <platform/clock.h>
#include <platform/ui_harness.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using CardOptions = std::vector<std::pair<std::string, std::string>>;

// Message boxes the library shows are answered at once, as a person
// clicking OK; the platform's log keeps them for the tests that look.
class CEmbeddedCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ui::ClearMessageBoxLog();
        platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest&) { return IDOK; });
    }

    void TearDown() override
    {
        platform::ui::SetMessageBoxHook(nullptr);
        platform::ui::ClearMessageBoxLog();
        m_pCorvex.reset();
        driver::ResetEmbeddedDriver();
        platform::clock::UseReal();   // for tests that switched to the virtual clock
    }

    // Configures the embedded driver; the state of earlier tests is not kept.
    static void ConfigureDriver(const CardOptions& options)
    {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        for (const auto& [strName, strValue] : options) {
            std::string strError;
            ASSERT_TRUE(config.ApplyOption(strName, strValue, &strError)) << strError;
        }
        driver::ConfigureEmbeddedDriver(config, false);
    }

    // Configures the driver (again) and opens it with a new manager.
    void StartCards(const CardOptions& options = {})
    {
        m_pCorvex.reset();
        ConfigureDriver(options);
        m_pCorvex = std::make_unique<CCorvex>();
        ASSERT_TRUE(m_pCorvex->InitializeDriver());
    }

    CSndHw& Card(int nIndex = 0) { return *m_pCorvex->m_apCards[nIndex]; }
    CVantor& Product() { return *dynamic_cast<CVantor*>(m_pCorvex->m_apCards[0]); }

    // A second manager's fresh view of card 0: what the driver holds now,
    // independent of the first manager's caches.
    static std::unique_ptr<CCorvex> FreshView()
    {
        auto pView = std::make_unique<CCorvex>();
        EXPECT_TRUE(pView->InitializeDriver());
        return pView;
    }

    std::unique_ptr<CCorvex> m_pCorvex;
};

// The protected helpers of CSndHw, for tests that build identifiers.
class CTestableSndHw : public CSndHw
{
public:
    using CSndHw::CSndHw;
    using CSndHw::MakeChannelId;
};
