#pragma once

#include <exception>

#include "core/logger/Log.h"
#include "core/save/ISaveManager.h"

namespace game {

// One batch of writes on a local save, for as long as the object lives:
// `commit` ends it and puts everything written in it on the disk at once
// (one flush), throwing when the disk refuses. A batch left without a commit
// (an exception on the way) still ends, and writes what it holds, so nothing
// is kept in memory only; a failure there is logged, never thrown.
class SaveBatch {
public:
    explicit SaveBatch(ISaveManager& save) : save_(&save) { save_->beginBatch(); }
    ~SaveBatch() {
        if (!save_) return;
        try {
            save_->endBatch();
        } catch (const std::exception& e) {
            Log::e("SaveBatch", std::string("the batch's writes did not reach the disk: ") + e.what());
        }
    }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    void commit() {
        ISaveManager* save = save_;
        save_ = nullptr;
        if (save) save->endBatch();
    }

private:
    ISaveManager* save_;
};

}  // namespace game
