/*
 * Carries models from a decoded package into a processor, and describes a package as JSON.
 * transform decodes the file, widens the requested keys, builds each entry's class through the
 * shared factory, loads it and passes it on. model_info decodes nothing itself and only reads what
 * the given decoder holds.
 */
#include "Client/src/PagemindModelProxy.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iostream>

#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind {

using Component::ModelCodec::ModelDecoder;
using Component::ModelCodec::ModelEntity;

// A macro rather than a function, so that __LINE__ gives the line of the log call. The use must
// finish the statement with its text and std::endl.
#define PROXY_LOG(tag, function) \
    PMLogger(false, tag) << "Pagemind/Client/src/PagemindModelProxy" << "(" << __LINE__ << ")::" << function << "\t"

// Returns the pointer by reference, so that transform can fill it in place and a release can reset
// it.
std::shared_ptr<ModelFactory>& sharedModelFactory()
{
    static std::shared_ptr<ModelFactory> factory;
    return factory;
}

// Returns the decoder's own code if decoding fails, -22 if no key leads to a model or a class
// cannot be built, and -1 if the processor refuses a model. Models handed over before a failure
// stay with the processor, so the caller has to discard the processor, as makeHandle does.
int32_t PagemindModelProxy::transform(ModelDecoder& decoder, std::string& path, std::vector<std::string> keys,
                                      Common::SDKInterfaces::PagemindInternal& processor, int32_t device)
{
    const int32_t decoded = decoder.decodeModel(path);
    PROXY_LOG("[INFO]", "transform") << "model_decode_ret: " << decoded << std::endl;
    if (decoded != 0)
        return decoded;
    if (keys.empty())
        return -22;
    std::vector<std::string> package_keys;
    decoder.getModelKeys(package_keys);
    int32_t handed = 0;
    for (const auto& requested : keys) {
        if (requested.empty())
            continue;
        std::vector<std::string> expanded;
        if (requested == "ocr-auto") {
            // Takes every package key that contains "ocr", in package order: from "ocr-a",
            // "layout" and "b-ocr" it picks the first and the third.
            for (const auto& key : package_keys)
                if (key.find("ocr") != std::string::npos)
                    expanded.push_back(key);
        } else {
            expanded.push_back(requested);
        }
        for (const auto& key : expanded) {
            ModelEntity entity;
            const int32_t read = decoder.getModelEntity(key, &entity);
            // A key the package lacks is skipped, not fatal, so a request may list more than a
            // package holds. An entry that is present but has an unknown class does end the call,
            // below.
            if (read != 0) {
                PROXY_LOG("[WARNING]", "transform") << "this model key is not exist in model combines {} " << key
                                                    << ", getModelEntity result: " << read << std::endl;
                continue;
            }
            PROXY_LOG("[INFO]", "transform") << "model class {} " << entity.model_class << std::endl;
            auto& factory = sharedModelFactory();
            if (!factory) {
                factory = std::make_shared<ModelFactory>();
                registerModels(factory);
            }
            Common::SDKInterfaces::PagemindModel* model = nullptr;
            // This class takes its labels at construction, so it is looked up in the other table;
            // without labels it goes through the plain one.
            if (entity.model_class == "uie" && !entity.labels.empty()) {
                const auto found = factory->creators_with_arguments.find(entity.model_class);
                if (found != factory->creators_with_arguments.end() && found->second)
                    model = found->second(entity.labels);
            } else {
                const auto found = factory->creators.find(entity.model_class);
                if (found != factory->creators.end() && found->second)
                    model = found->second();
            }
            if (!model)
                return -22;
            // Owns the model until the processor accepts it. If setResource throws or setModel
            // refuses, the model is freed here; release comes only after acceptance, or it would
            // be deleted twice.
            std::unique_ptr<Common::SDKInterfaces::PagemindModel> owned(model);
            owned->ModelKey(key);
            // Any other format text, an empty one included, counts as kModelFormatO.
            const ModelFormat format = entity.model_format == "n" ? kModelFormatN
                                     : entity.model_format == "p" ? kModelFormatP
                                                                  : kModelFormatO;
            owned->setResource(entity.model_bytes, entity.second_buffer, entity.labels, format, RuntimeOption(), device);
            if (!processor.setModel(owned.get()))
                return -1;
            owned.release();
            ++handed;
        }
    }
    // One loaded model is enough: with two keys requested and one found the result is 0, with none
    // found -22.
    return handed > 0 ? 0 : -22;
}

int32_t PagemindModelProxy::model_info(ModelDecoder& decoder, std::string& text)
{
    std::vector<std::string> keys;
    decoder.getModelKeys(keys);
    // Stays -1 in the output if the decoder does not set it.
    int32_t version = -1;
    decoder.getVersion(&version);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("model_num");
    json.Int(int(keys.size()));
    json.Key("model_keys");
    json.StartArray();
    for (const auto& key : keys) {
        ModelEntity entity;
        decoder.getModelInfo(key, &entity);
        json.StartObject();
        // Only the first pair spells out its type, and the others take it from there. They hold
        // pointers, so no string is copied; key and entity outlive the loop.
        for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"model_key", &key},
                                          {"model_type", &entity.model_type},
                                          {"model_sub_type", &entity.model_sub_type},
                                          {"model_format", &entity.model_format},
                                          {"model_version", &entity.model_version}}) {
            json.Key(name);
            json.String(value->c_str(), rapidjson::SizeType(value->size()));
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("version");
    json.Int(version);
    json.EndObject();
    text = buffer.GetString();
    PROXY_LOG("[INFO]", "model_info") << text << std::endl;
    return 0;
}

}  // namespace Pagemind
