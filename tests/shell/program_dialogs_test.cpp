// The Setup dialog on the real layer: what it shows, what OK stores, what Cancel leaves alone;
// and the About dialog's version, the one that --version prints.
#include "shell/program_dialogs.h"

#include "model/simulation_settings.h"
#include "platform/message_loop.h"
#include "resources/program_resources.h"
#include "tests/support/platform_session.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A private message number, clear of WM_USER and WM_USER + 1, which the dialog manager uses for
// DM_GETDEFID and DM_SETDEFID.
constexpr UINT RUN_SCRIPT = WM_USER + 50;

// What the test does inside the dialog's modal loop, once the dialog is initialised.
std::function<void(HWND)> script;

// Wraps a program dialog procedure. A DLGPROC is a plain function pointer and carries no state, so
// the wrapped procedure is a template argument and the steps come through the global script.
template <DLGPROC ProgramProc>
INT_PTR ScriptedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RUN_SCRIPT) {
        script(dialog);
        return TRUE;
    }
    INT_PTR answer = ProgramProc(dialog, message, wParam, lParam);
    // Posted after the program's procedure has handled WM_INITDIALOG, so the script finds its work
    // done; being queued, the script runs from the modal loop and may close the dialog.
    if (message == WM_INITDIALOG) {
        PostMessageA(dialog, RUN_SCRIPT, 0, 0);
    }
    return answer;
}

// The order counts: the expected texts and typed[] are matched to these controls by position.
const int FieldIds[] = {101, 102, 103, 104, 105, 1000, 1001};

class SetupDialog : public SettingsTest {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterProgramResources();
    }

    // Blocks until the dialog ends and returns its result. So steps may capture the test's locals
    // by reference, but must send IDOK or IDCANCEL themselves, or the test hangs.
    static INT_PTR Run(const std::function<void(HWND)>& steps) {
        script = steps;
        return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(DIALOG_SETUP), nullptr,
                               ScriptedProc<SetupDialogProc>, 0);
    }
};

} // namespace

TEST_F(SetupDialog, ShowsTheSettingsAndOkWithoutEditingKeepsThem) {
    std::vector<std::string> shown;
    INT_PTR result = Run([&](HWND dialog) {
        for (int id : FieldIds) {
            char text[32];
            GetDlgItemTextA(dialog, id, text, sizeof text);
            shown.push_back(text);
        }
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"10", "0.05", "0.01", "0.001", "100000", "1e+06", "10"}));
    EXPECT_EQ(SimulationSettings.ParticleTarget, 10);
    EXPECT_EQ(SimulationSettings.MassScale, 1e6);
    EXPECT_EQ(SimulationSettings.OutputInterval, 0.001);
}

TEST_F(SetupDialog, OkStoresWhatWasTypedInEveryField) {
    // "12abc" keeps its leading 12 and "abc" gives 0. The ten characters of 0.00000001 lose the
    // final 1 at nine, leaving 0.0000000. The two empty fields differ: StepFactor falls back to 0,
    // Duration to 1e10.
    const char* typed[] = {"12abc", "  ", "", "0.00000001", "", "abc", "2.5"};
    Run([&](HWND dialog) {
        for (int k = 0; k < 7; ++k) {
            SetDlgItemTextA(dialog, FieldIds[k], typed[k]);
        }
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    const SimulationSettingsRecord& s = SimulationSettings;
    EXPECT_EQ(s.ParticleTarget, 12);
    EXPECT_EQ(s.SofteningTerm, 0.0);      // spaces: not empty, no number
    EXPECT_EQ(s.StepFactor, 0.0);         // empty: its fallback 0
    EXPECT_EQ(s.OutputInterval, 0.0);     // only nine characters arrive
    EXPECT_EQ(s.Duration, 10000000000.0); // empty: its fallback
    EXPECT_EQ(s.MassScale, 0.0);
    EXPECT_EQ(s.SpeedScale, 2.5);
}

TEST_F(SetupDialog, CancelStoresNothing) {
    INT_PTR result = Run([](HWND dialog) {
        for (int id : FieldIds) {
            // 7 differs from the 10 that both checked settings hold, so a store would show.
            SetDlgItemTextA(dialog, id, "7");
        }
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(SimulationSettings.ParticleTarget, 10);
    EXPECT_EQ(SimulationSettings.SpeedScale, 10.0);
}

TEST(AboutDialog, ShowsTheProgramsVersion) {
    StartPlatformForTests();
    RegisterProgramResources();
    std::string shown;
    // Sets script directly, since Run opens only the Setup dialog.
    script = [&](HWND dialog) {
        char text[64] = "";
        GetDlgItemTextA(dialog, IDC_ABOUT_VERSION, text, sizeof text);
        shown = text;
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    DialogBoxParamA(nullptr, MAKEINTRESOURCEA(DIALOG_ABOUT), nullptr, ScriptedProc<AboutDialogProc>,
                    0);
    EXPECT_EQ(shown, std::string("Version ") + ASTRELON_VERSION);
}
