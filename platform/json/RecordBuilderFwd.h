#pragma once
// The record builder's name, for the headers of classes that describe their own saved fields:
//
//     class Canvas : public Component {
//     public:
//         static void Describe(json::RecordBuilder<Canvas>& record);  // defined in Canvas.cpp
//
// The definition includes RecordBuilder.h; the registration function calls DescribeRecord<T>
// (RecordDescription.h).
namespace platform::json {

template <typename T>
class RecordBuilder;

}  // namespace platform::json
