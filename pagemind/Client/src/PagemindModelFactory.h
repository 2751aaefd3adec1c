#pragma once

// Turns the model class an entry of the package names into a new, empty model object.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/SDKInterfaces/PagemindModel.h"

namespace Pagemind {

template <typename Base>
class PagemindModelFactory {
public:
    using Creator = std::function<Base*()>;
    using CreatorWithArguments = std::function<Base*(std::vector<std::string>&)>;

    PagemindModelFactory()
    {
        creators.max_load_factor(1.0f);
        creators_with_arguments.max_load_factor(1.0f);
    }

    // A new object of the class, or none when the runtime cannot make its parts.
    template <typename Model>
    static Base* createFunc();

    std::unordered_map<std::string, Creator> creators;
    std::unordered_map<std::string, CreatorWithArguments> creators_with_arguments;
};

using ModelFactory = PagemindModelFactory<Common::SDKInterfaces::PagemindModel>;

void registerModels(std::shared_ptr<ModelFactory> factory);

}  // namespace Pagemind
