#pragma once
// The message service of the running program: real modal message boxes.
#include "message_service.h"

class MessageBoxService : public MessageService {
public:
    MessageAnswer show(const ShownMessage &message) override;
};
