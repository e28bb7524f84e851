#include "support/ui_recorder.h"

#include "fw/core/msgbox.h"
#include "kvcore/app/message_box.h"

namespace kv32test {

UiRecorder::UiRecorder()
{
    KvSetUiPort(this);
    fw::setMessageBoxHook([this](const std::string& text, std::uint32_t flags) {
        boxes.push_back({ text, flags });
        // A notice offers OK alone: that is its only answer, whatever the questions get.
        return (flags & fw::MB_TYPEMASK) == fw::MB_OK ? fw::IDOK : boxAnswer;
    });
}

UiRecorder::~UiRecorder()
{
    fw::setMessageBoxHook(nullptr);
    if (KvUiPort() == this)
        KvSetUiPort(nullptr);
}

} // namespace kv32test
