// The editor object the launcher drives, and opening saves in it: every Lumetta save is identified
// by its ROM and proven to decode, all documents are loaded into a scratch editor, and only then
// does the editor take them over, so that a failure leaves it exactly as it was.
#include "port/save_editor/SaveEditor.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/Gen2Save.h"
#include "port/save_editor/SaveEditorImpl.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Port {

using json = velodra_save::Document;

namespace {

std::string Gen2Title(const std::string& kind) {
    if (kind == "argolin") {
        return "Zantrel Argolin";
    }
    if (kind == "aurix") {
        return "Zantrel Aurix";
    }
    return "Zantrel Quartzel";
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

} // namespace

SaveEditor::SaveEditor() : mImpl(std::make_unique<Impl>()) {}

SaveEditor::~SaveEditor() = default;

SaveEditor& SaveEditor::Global() {
    static SaveEditor editor;
    return editor;
}

bool SaveEditor::Open(const std::string& flashPath, const std::vector<LumoFile>& files, int focus,
                      std::string* error) {
    try {
        Impl scratch;
        scratch.mFlashPath = flashPath;
        scratch.mFileLabel = FileNameOf(flashPath);
        for (const LumoFile& file : files) {
            if (file.savePath.empty() || !Exists(file.savePath)) {
                continue;
            }
            Impl::LumoSave save;
            save.ownerLabel = file.ownerLabel;
            save.savePath = file.savePath;
            save.romPath = file.romPath;
            save.fileName = FileNameOf(file.savePath);
            const json description = velodra_save::zantrel::DescribeGen1Save(file.romPath, file.savePath);
            save.title = description.at("title").get<std::string>();
            save.kind = description.at("kind").get<std::string>();
            if (save.kind.empty()) {
                const std::string edition = velodra_save::zantrel::Gen2RomEdition(file.romPath);
                if (!edition.empty()) {
                    save.kind = edition;
                    save.generation = 2;
                    save.title = Gen2Title(edition);
                }
            }
            // Without a flash save, a save of no known game is left out; beside one it is offered as
            // a first-generation save under the default title.
            if (save.kind.empty() && flashPath.empty()) {
                continue;
            }
            (void)Impl::DecodeLumo(save, velodra_save::ReadLumoSaveFile(save.savePath));
            scratch.mLumo.push_back(std::move(save));
        }
        if (flashPath.empty() && scratch.mLumo.empty()) {
            throw velodra_save::Error("No Lumetta save to edit");
        }
        scratch.Load();

        Impl& state = *mImpl;
        state.mOpen = true;
        state.mFlashPath = std::move(scratch.mFlashPath);
        state.mFileLabel = std::move(scratch.mFileLabel);
        state.mLumo = std::move(scratch.mLumo);
        state.mLoaded = std::move(scratch.mLoaded);
        state.mDoc = std::move(scratch.mDoc);
        state.mDirty = false;
        state.mMonDialog.reset();
        state.mPicker.reset();
        state.mPrompt.reset();
        state.mError.clear();
        state.mToast.clear();
        if (!state.mFlashPath.empty()) {
            state.mPage = "overview";
        } else {
            state.mPage = "lumo0";
            state.mFileLabel = state.mLumo.front().fileName;
        }
        if (focus >= 0 && static_cast<std::size_t>(focus) < files.size()) {
            const std::string& focusPath = files[static_cast<std::size_t>(focus)].savePath;
            for (std::size_t i = 0; i < state.mLumo.size(); ++i) {
                if (state.mLumo[i].savePath == focusPath) {
                    state.mPage = "lumo" + std::to_string(i);
                }
            }
        }
        state.mScrollReset = state.mPage;
        // The page it opens on is new content: its first control takes the keyboard focus.
        state.mShownContent.clear();
        state.mFocusSection = false;
        return true;
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return false;
    }
}

bool SaveEditor::IsOpen() const {
    return mImpl->mOpen;
}

void SaveEditor::ResetOpen() {
    mImpl->mOpen = false;
}

void SaveEditor::Draw(const HostContext& host, ImVec2 min, ImVec2 max) {
    mImpl->mHost = host;
    mImpl->mCtx = &mImpl->mHost;
    mImpl->Draw(min, max);
}

bool SaveEditor::Back() {
    return mImpl->Back();
}

} // namespace Port
